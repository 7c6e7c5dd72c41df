#pragma once
// The sub-commands. Each returns the exit status; they throw UsageError for
// bad usage (status 2) and LoadFailure when the archive cannot be loaded
// (status 1).

#include <ostream>
#include <span>
#include <string>

using CommandArguments = std::span<const std::string>;

enum ExitStatus { kSuccess = 0, kFailed = 1, kBadUsage = 2 };

int RunInfo(CommandArguments arguments);
// RunInfo with the report written to `out`.
int RunInfo(CommandArguments arguments, std::ostream& out);
int RunExport(CommandArguments arguments);
int RunRender(CommandArguments arguments);
int RunThumbnails(CommandArguments arguments);
int RunPack(CommandArguments arguments);
