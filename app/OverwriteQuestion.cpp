#include "app/OverwriteQuestion.h"

#include <filesystem>
#include <system_error>

bool MayWriteFile(const std::string& path, UserInteraction& ui) {
  // What cannot even be looked at is left to the write to report.
  std::error_code unreadable;
  if (!std::filesystem::exists(path, unreadable)) return true;
  return ui.AskYesNo(std::filesystem::path(path).filename().string() +
                     " already exists.\nDo you want to replace it?");
}
