#pragma once
// The thumbnails tests' archives and the pictures render draws of them.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"

class ThumbnailsTest : public CliTest {
 protected:
  std::vector<std::string> PicturesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The van with only its dashboard model, which the load then picks.
  std::string WriteDashboard(const std::string& name) {
    std::vector<ZipEntrySpec> entries = DemoVanEntries();
    std::erase_if(entries, [](const ZipEntrySpec& entry) {
      return entry.Name == "geometry/van.pkg" || entry.Name == "geometry/van_trailer.pkg";
    });
    WriteZipFile(File(name), entries);
    return File(name);
  }

  // The picture render draws of the archive with --fit at that size.
  CImage Rendered(const std::string& archive, const std::string& side) {
    const std::string picture = File("rendered.png");
    const CliResult result =
        RunCli({"render", archive, "--fit", "--size", side + "x" + side, "-o", picture});
    EXPECT_EQ(result.Status, 0) << result.Err;
    return ReadPicture(picture).Image;
  }
};
