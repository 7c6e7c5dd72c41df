/*
 * Turns the archive's directory into rows of the form geometry/name.pkg, settles on one of them
 * and extracts it. The person is asked only when there are several rows. A failure comes back as a
 * reason in Unreadable beside an empty Stream, not as a message.
 */
#include "load/ModelDiscovery.h"

#include "core/Text.h"

namespace {

const std::string kGeometryDirectory = "geometry/";
const std::string kPkgExtension = ".pkg";

std::string BaseName(const std::string& entryName) {
  const size_t slash = entryName.rfind('/');
  return slash == std::string::npos ? entryName : entryName.substr(slash + 1);
}

std::string ModelNameOfRow(const std::string& row) {
  // The lengths cannot go below zero, since a row holds at least the prefix and the extension:
  // geometry/truck.pkg has 18 characters, and 18 - 9 - 4 leaves the 5 of truck.
  return row.substr(kGeometryDirectory.size(),
                    row.size() - kGeometryDirectory.size() - kPkgExtension.size());
}

}  // namespace

std::vector<std::string> RecognisedModels(const TMyZIP& archive) {
  std::vector<std::string> rows;
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const std::string base = BaseName(AsciiLower(header.FileName));
    // Trailer geometry belongs to its vehicle and is never offered on its own.
    if (EndsWith(base, kPkgExtension) && !Contains(base, "_trailer"))
      rows.push_back(kGeometryDirectory + base);
  }
  return rows;
}

ModelGeometry FindModelGeometry(const TMyZIP& archive, UserInteraction& ui) {
  ModelGeometry result;
  result.Rows = RecognisedModels(archive);
  if (result.Rows.empty()) {
    result.Unreadable = archive.DirectoryFault();
    return result;
  }

  std::string chosen = result.Rows.back();
  if (result.Rows.size() > 1) {
    const int row = ui.ChooseModel(result.Rows);
    // An answer out of range, such as -1, falls back to the first row.
    const bool valid = row >= 0 && static_cast<size_t>(row) < result.Rows.size();
    chosen = result.Rows[valid ? static_cast<size_t>(row) : 0];
  }
  result.ModelName = ModelNameOfRow(chosen);

  result.Stream = ExtractPkgEntry(archive, chosen);
  if (!result.Stream) result.Unreadable = archive.FaultOf(chosen);
  return result;
}
