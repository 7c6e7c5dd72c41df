// Which files a live reload watches, and the stamps that tell a change.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "load/WatchedFiles.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line looks at it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(WatchedFiles, AGltfBringsTheFilesItNames) {
  TempDir dir;
  const std::string gltf = dir.File("van.gltf");
  // The data URI carries its bytes itself, the image with a bufferView names no file and the 7 is
  // no object. None of them adds a path or stops the list, and %20 becomes a space.
  Write(gltf, R"({"buffers": [{"uri": "van.bin"}, {"uri": "data:application/octet-stream;base64,AA=="}],
                  "images": [{"uri": "body%20paint.png"}, {"bufferView": 0}, 7]})");
  EXPECT_EQ(FilesOfModel(gltf), (std::vector<std::string>{gltf, dir.File("van.bin"),
                                                          dir.File("body paint.png")}));
  Write(gltf, "not JSON");
  EXPECT_EQ(FilesOfModel(gltf), std::vector<std::string>{gltf});
  const std::string archive = dir.File("van.ar");
  EXPECT_EQ(FilesOfModel(archive), std::vector<std::string>{archive});
}

TEST(WatchedFiles, StampsChangeWithAFileOrTheDirectory) {
  TempDir dir;
  const std::string archive = dir.File("van.ar");
  Write(archive, "one");
  const std::string textures = (dir.Path() / "textures").string();
  std::filesystem::create_directory(textures);
  const FileStamps first = StampsOf({archive, dir.File("missing.bin")}, textures);
  // A missing file has no stamp instead of causing an error, so its later arrival shows as a
  // difference.
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(StampsOf({archive, dir.File("missing.bin")}, textures), first);

  Write(textures + "/body.tga", "picture");
  // Leaving out missing.bin changes nothing, as it had no stamp; the difference comes from the new
  // picture alone.
  const FileStamps second = StampsOf({archive}, textures);
  EXPECT_NE(second, first);
  Write(archive, "longer");
  EXPECT_NE(StampsOf({archive}, textures), second);
}

}  // namespace
