/*
 * Looks up which of the paths exist and asks one yes-or-no question about those, by file name
 * without the folder. The form for one path goes through the form for several.
 */
#include "app/OverwriteQuestion.h"

#include <filesystem>
#include <system_error>

bool MayWriteFile(const std::string& path, UserInteraction& ui) {
  return MayWriteFiles({path}, ui);
}

bool MayWriteFiles(const std::vector<std::string>& paths, UserInteraction& ui) {
  std::vector<std::string> existing;
  for (const std::string& path : paths) {
    // What cannot even be looked at is left to the write to report.
    std::error_code unreadable;
    // With the error code given, exists returns false on failure instead of throwing, so such a
    // path is not asked about.
    if (std::filesystem::exists(path, unreadable))
      existing.push_back(std::filesystem::path(path).filename().string());
  }
  if (existing.empty()) return true;
  if (existing.size() == 1)
    return ui.AskYesNo(existing[0] + " already exists.\nDo you want to replace it?");
  std::string names;
  for (const std::string& name : existing) names += name + "\n";
  return ui.AskYesNo("These files already exist:\n" + names + "Do you want to replace them?");
}
