#pragma once
// The tool's lines on stderr: "karvelo-cli: " and what they are about.

#include <exception>
#include <string>
#include <vector>

inline constexpr const char* kToolName = "karvelo-cli";

// "karvelo-cli: ARCHIVE: text", one line per text.
void PrintArchiveMessages(const std::string& archive, const std::vector<std::string>& texts);
// "karvelo-cli: ARCHIVE: warning: text", one line per text.
void PrintArchiveWarnings(const std::string& archive, const std::vector<std::string>& texts);
// The line for an error that ended a command, "karvelo-cli: ARCHIVE: reason"
// for a load failure; the exit status it ends with.
int ReportCommandError(const std::exception& error);
