#pragma once
// The sub-commands. Each returns the exit status; they throw UsageError for
// bad usage (status 2) and LoadFailure when the archive cannot be loaded
// (status 1).

#include <span>
#include <string>

using CommandArguments = std::span<const std::string>;

enum ExitStatus { kSuccess = 0, kFailed = 1, kBadUsage = 2 };

int RunInfo(CommandArguments arguments);
int RunExport(CommandArguments arguments);
int RunRender(CommandArguments arguments);
int RunThumbnails(CommandArguments arguments);
