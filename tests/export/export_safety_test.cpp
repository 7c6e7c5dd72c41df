// What an export does with a folder and a model that are not as they
// should be: links in the way, names longer than the file system takes, a
// write that fails half way, and numbers that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "DemoLoad.h"
#include "ExportModels.h"
#include "GltfClients.h"
#include "GltfReadBack.h"
#include "TempDir.h"
#include "VehicleFixtures.h"
#include "core/Errors.h"
#include "core/NewFile.h"
#include "core/ScriptedInteraction.h"
#include "export/FiniteValues.h"
#include "export/GltfExport.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The file names in the folder.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The JSON of a .gltf, or of a .glb's first chunk.
std::string JsonText(const std::string& path) {
  const Bytes bytes = ReadBytesFile(path);
  if (!path.ends_with(".glb")) return {bytes.begin(), bytes.end()};
  const uint32_t length = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | uint32_t{bytes[15]} << 24;
  return {bytes.begin() + 20, bytes.begin() + 20 + length};
}

// A model of two materials, "paint" and "glass", each with a picture, and
// an object of each; `columns` sets the size of the buffer.
struct TwoPictureModel {
  explicit TwoPictureModel(int columns = 2, std::string paint = "paint",
                           std::string glass = "glass") {
    AddMaterial(model, "paint");
    AddMaterial(model, "glass");
    AddMesh(model, "BODY_H", 2 * columns, 0);
    AddMesh(model, "GLASS_H", 4, 1);
    source.Paintjobs = {{{paint, glass}, {{&red}, {&blue}}}};
  }
  C3DModel model;
  const CImage red = Picture(2, 2), blue = Picture(3, 1);
  ExportSource source{model, {}, {}, "car"};
};

class ExportSafety : public ::testing::Test {
 protected:
  ScriptedInteraction ui_;
  TempDir dir_;
};

#ifndef _WIN32
// A link where the export puts a file is replaced by the file, whether it
// points at a file outside the folder or at nothing yet; what it pointed
// at stays as it was.
TEST_F(ExportSafety, ALinkInTheWayIsReplacedNeverWrittenThrough) {
  for (const char* name : {"car.gltf", "car.glb"}) {
    SCOPED_TRACE(name);
    const TempDir outside;
    const fs::path folder = dir_.Path() / name;  // a folder per case
    fs::create_directory(folder);
    const std::string secret = outside.File("secret.txt");
    WriteBytesFile(secret, BytesOf("secret"));
    fs::create_symlink(secret, folder / name);
    if (GltfFormatOf(name) == GltfFormat::Json) {
      fs::create_symlink(secret, folder / "glass.png");
      fs::create_symlink(outside.File("made.txt"), folder / "car.bin");
    }

    TwoPictureModel car;
    ExportGltf((folder / name).string(), car.source, ui_);
    EXPECT_EQ(ReadBytesFile(secret), BytesOf("secret"));
    EXPECT_FALSE(fs::exists(outside.File("made.txt")));
    EXPECT_EQ(FilesIn(outside.Path()), std::set<std::string>{"secret.txt"});
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry.path()))) << entry.path();
    EXPECT_TRUE(ValidGltf((folder / name).string()));
  }
}

// The system's own limit on the size of a file a process writes: writes
// past it fail with "File too large", as on a full disk, with no signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*signal_)(int);
};

// An export that fails at its buffer, after its pictures were written,
// leaves the folder as the export before it left it: no new file, no
// temporary, the old files' bytes.
TEST_F(ExportSafety, AFailedExportLeavesTheFolderAsItWas) {
  for (const char* name : {"car.gltf", "car.glb"}) {
    SCOPED_TRACE(name);
    const fs::path folder = dir_.Path() / name;
    fs::create_directory(folder);
    const std::string path = (folder / name).string();
    ExportGltf(path, TwoPictureModel().source, ui_);
    const std::set<std::string> before = FilesIn(folder);
    std::map<std::string, Bytes> bytes;
    for (const std::string& file : before) bytes[file] = ReadBytesFile((folder / file).string());

    const TwoPictureModel larger(4000, "paint_new", "glass_new");
    try {
      const FileSizeLimit limit(16 * 1024);
      ExportGltf(path, larger.source, ui_);
      ADD_FAILURE() << "exported";
    } catch (const KarveloError& error) {
      EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(FilesIn(folder), before);
    for (const auto& [file, old] : bytes) EXPECT_EQ(ReadBytesFile((folder / file).string()), old);
  }
}
#endif

// A texture named with 126 accented letters makes a picture name longer
// than a file system takes: cut before its extension, and another cut to
// the same name numbered, both as the .gltf names them and as the window
// asks about them.
TEST_F(ExportSafety, ANameTooLongForTheFileSystemIsCutAndStaysUnique) {
  const std::string accented(126, '\xE9');  // Windows-1252, two bytes each in UTF-8
  TwoPictureModel car(2, accented, accented + "\xE9");
  const std::string path = dir_.File("car.gltf");
  ExportGltf(path, car.source, ui_);
  ASSERT_TRUE(ValidGltf(path));

  tinygltf::Model gltf;
  ASSERT_TRUE(ReadGltf(path, gltf));
  ASSERT_EQ(gltf.images.size(), 2u);
  const size_t longest = LongestFileName(dir_.Path().string());
  std::set<std::string> uris;
  for (const tinygltf::Image& image : gltf.images) {
    EXPECT_LE(image.uri.size(), longest);
    EXPECT_TRUE(image.uri.ends_with(".png")) << image.uri;
    EXPECT_TRUE(fs::is_regular_file(dir_.Path() / image.uri)) << image.uri;
    uris.insert(image.uri);
  }
  EXPECT_EQ(uris.size(), 2u);

  GltfScene scene = BuildGltfScene(car.source, ui_);
  std::set<std::string> listed;
  for (const std::string& file : GltfFilesOf(path, scene))
    listed.insert(fs::path(file).filename().string());
  EXPECT_EQ(listed, FilesIn(dir_.Path()));
}

// A PKG whose vertices lie at NaN and at infinity: the faces with such a
// corner are left out and reported, the rest exported as valid glTF, which
// has no place for a number that is not finite.
TEST_F(ExportSafety, FacesAtPositionsThatAreNoNumbersStayOut) {
  std::vector<CVertex> partly = QuadVertices();
  partly.push_back(partly[3]);
  partly[4].Position = {kInfinity, 0, 0};
  std::vector<CVertex> none = QuadVertices();
  for (CVertex& vertex : none) vertex.Position[1] = kNaN;
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"body"});
  AddStrip(AddSection(AddGeometry(pkg, "BODY_H"), 0), partly, {0, 1, 2, 0, 2, 3, 0, 3, 4});
  AddStrip(AddSection(AddGeometry(pkg, "NAN_H"), 0), none, {0, 1, 2, 0, 2, 3});
  const std::string archive = dir_.File("car.ar");
  WriteZipFile(archive, {{"geometry/car.pkg", PkgBytes(pkg)}});
  CLoadedSlot slot(0);
  ASSERT_FALSE(LoadDemo(archive, {"geometry/car.pkg"}, slot).Failure);
  TMyZIP opened;
  ASSERT_TRUE(opened.Open(archive));
  const ExportSource source(slot, {}, opened, 0);

  for (const char* name : {"car.glb", "car.gltf"}) {
    SCOPED_TRACE(name);
    ScriptedInteraction ui;
    const std::string path = dir_.File(name);
    ExportGltf(path, source, ui);
    EXPECT_EQ(ui.Messages, std::vector<std::string>{NotFiniteFacesMessage("BODY_H")});
    EXPECT_TRUE(ValidGltf(path));
    EXPECT_EQ(JsonText(path).find("null"), std::string::npos);
    tinygltf::Model gltf;
    ASSERT_TRUE(ReadGltf(path, gltf));
    ASSERT_EQ(gltf.meshes.size(), 1u) << "a mesh without a finite face gets no node";
    EXPECT_EQ(gltf.meshes[0].name, "BODY_H");
    EXPECT_EQ(AccessorFloats(gltf, gltf.meshes[0].primitives[0].indices).size(), 6u);
  }
}

// Colours, values and transform records that are no numbers are left out of
// the extras, a colour factor takes 0 for them; a placement that is none
// refuses the export, naming where.
TEST_F(ExportSafety, OtherValuesThatAreNoNumbersAreLeftOutOrRefused) {
  C3DModel model;
  CMaterial& paint = AddMaterial(model, "paint", {kNaN, 1, 1, 1});
  paint.ShaderValue = kInfinity;
  AddMesh(model, "BODY_H");
  ExportSource source(model, {}, {}, "car");
  CMTX record;
  record.MinBound = {kNaN, 0, 0};
  source.Moves = {{record, false}};
  const std::string path = dir_.File("car.glb");
  ExportGltf(path, source, ui_);
  EXPECT_TRUE(ValidGltf(path));
  const nlohmann::json json = nlohmann::json::parse(JsonText(path));
  const nlohmann::json& extras = json["materials"][0]["extras"];
  EXPECT_FALSE(extras.contains("colour1") || extras.contains("value")) << extras;
  EXPECT_TRUE(extras.contains("colour2"));
  EXPECT_EQ(json["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"][0], 0);
  const nlohmann::json& transform = json["nodes"][1]["extras"]["transform"];
  EXPECT_FALSE(transform.contains("minBound")) << transform;
  EXPECT_TRUE(transform.contains("maxBound"));

  model.Meshes[0].Transformation.Angle = kNaN;
  try {
    ExportGltf(dir_.File("turned.glb"), source, ui_);
    ADD_FAILURE() << "exported";
  } catch (const KarveloError& error) {
    const std::string text = error.what();
    EXPECT_TRUE(text.starts_with("Cannot export: nodes/1/") &&
                text.ends_with(" is not a finite number"))
        << text;
  }
  EXPECT_FALSE(fs::exists(dir_.File("turned.glb")));
}

}  // namespace
