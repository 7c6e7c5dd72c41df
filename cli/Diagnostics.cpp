#include "cli/Diagnostics.h"

#include <cstdio>

void PrintArchiveMessages(const std::string& archive, const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    std::fprintf(stderr, "%s: %s: %s\n", kToolName, archive.c_str(), text.c_str());
}

void PrintArchiveWarnings(const std::string& archive, const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    std::fprintf(stderr, "%s: %s: warning: %s\n", kToolName, archive.c_str(), text.c_str());
}
