#pragma once
// The tool's lines on stderr: "karvelo-cli: " and what they are about.

#include <string>
#include <vector>

inline constexpr const char* kToolName = "karvelo-cli";

// "karvelo-cli: ARCHIVE: text", one line per text.
void PrintArchiveMessages(const std::string& archive, const std::vector<std::string>& texts);
// "karvelo-cli: ARCHIVE: warning: text", one line per text.
void PrintArchiveWarnings(const std::string& archive, const std::vector<std::string>& texts);
