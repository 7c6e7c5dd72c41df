/*
 * Puts a command's messages on stderr, each line led by the tool's name, and turns the exception
 * that ended a command into such a line and a failure status.
 */
#include "cli/Diagnostics.h"

#include <cstdio>

#include "cli/Commands.h"
#include "cli/VehicleLoad.h"

void PrintArchiveMessages(const std::string& archive, const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    std::fprintf(stderr, "%s: %s: %s\n", kToolName, archive.c_str(), text.c_str());
}

void PrintArchiveWarnings(const std::string& archive, const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    std::fprintf(stderr, "%s: %s: warning: %s\n", kToolName, archive.c_str(), text.c_str());
}

int ReportCommandError(const std::exception& error) {
  // The pointer cast gives null for other exceptions, which have no archive to name.
  if (const auto* failure = dynamic_cast<const LoadFailure*>(&error))
    PrintArchiveMessages(failure->Archive, {failure->what()});
  else
    std::fprintf(stderr, "%s: %s\n", kToolName, error.what());
  return kFailed;
}
