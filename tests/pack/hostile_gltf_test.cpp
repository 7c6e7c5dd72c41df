// glTF files written as an attacker would: node graphs that loop or run a
// hundred thousand deep, JSON nested past any parser's stack, files whose
// counts claim far more than they hold, side files outside the model's
// folder, names that climb out of the archive's folders and positions that
// are no numbers. Each is refused with the element named, or packs soundly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "TempDir.h"
#include "demo/GltfFixtures.h"
#include "pack/GltfInput.h"
#include "pack/PackBuild.h"

namespace {

namespace fs = std::filesystem;

// Goes the whole way from glTF bytes to archive entries. A refusal may come from the reading or
// from the building, and both reach the caller as PackError.
PackedFiles Packed(std::span<const uint8_t> bytes) {
  return BuildArchiveFiles(ReadGltfBytes(bytes, {}));
}

// The triangle drawn by the nodes given.
std::vector<uint8_t> WithNodes(const char* nodes, Json scene = {0}) {
  Json file = TriangleGltf();
  file["nodes"] = Json::parse(nodes);
  file["scenes"][0]["nodes"] = std::move(scene);
  return TextBytes(file);
}

// Starts from a file that would pack, an object BODY_H under the model car, and lets the caller
// spoil one thing in it. A refusal can then be traced to that one change.
std::vector<uint8_t> Changed(const std::function<void(Json&)>& change) {
  Json file = TriangleGltf();
  file["nodes"] =
      Json::parse(R"([{"name": "car", "children": [1]}, {"name": "BODY_H", "mesh": 0}])");
  change(file);
  return TextBytes(file);
}

// The triangle as object "BODY_H", its first corner at (x, 0, 0).
std::vector<uint8_t> ObjectWithX(float x) {
  Json file = TriangleGltf(x);
  file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  return TextBytes(file);
}

// A picture that came from the archive entry `entry`.
std::vector<uint8_t> WithImageEntry(const std::string& entry) {
  // The picture is embedded and complete, so the entry name alone decides whether the file is
  // refused.
  return Changed([&](Json& f) {
    f["images"] = {{{"uri", "data:image/png;base64," + Base64(FlatPng(4, 4))},
                    {"extras", {{"entry", entry}}}}};
  });
}

// The same nested JSON inside the binary container, which has to meet the same depth limit as the
// plain text form.
std::vector<uint8_t> DeepExtrasGlb(size_t depth) { return GlbBytes(DeepExtrasGltf(depth), {}); }

// Make is a function and not the finished bytes, so a large file exists only while its own test
// runs. Name becomes part of the test's name and has to be made of letters, digits and
// underscores.
struct Hostile {
  std::string Name;
  std::function<std::vector<uint8_t>()> Make;
  std::string Reason;  // empty: the file packs
  friend void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.Name; }
};

// Several cases sit just past a limit. With 99999 vertices per object, R83_H is the 84th and
// brings 8399916, where 83 objects still fit into 8388608. The pictures of 1 MiB fill the budget
// of 402653184 bytes with 384 of them, so image 384, counted from zero, is one too many. A count
// of 2^62 + 1 times the 12 bytes of a position wraps to 12 in 64 bits, so a plain product would
// pass for a single vertex.
const Hostile kHostile[] = {
    {"self_cycle", [] { return WithNodes(R"([{"name": "loop", "mesh": 0, "children": [0]}])"); },
     "node 0 \"loop\" is its own descendant: the node tree has a cycle"},
    {"two_node_cycle",
     [] {
       // Neither node is its own child, so a check of direct children alone would miss this loop.
       return WithNodes(
           R"([{"name": "a", "children": [1]}, {"name": "b", "mesh": 0, "children": [0]}])");
     },
     "node 0 \"a\" is its own descendant"},
    {"cycle_without_a_scene",
     [] {
       // Without scenes the roots are the nodes that have no parent. Nodes 1 and 2 are each
       // other's parent, so a walk from the roots reaches BODY_H and passes them by; the cycle has
       // to be found among the nodes left over.
       Json file = TriangleGltf();
       file.erase("scenes");
       file["nodes"] =
           Json::parse(R"([{"name": "BODY_H", "mesh": 0}, {"name": "a", "children": [2]},
                                      {"name": "b", "children": [1]}])");
       return TextBytes(file);
     },
     "node 1 \"a\" lies on or below a cycle of the node tree"},
    {"second_parent",
     [] {
       // No cycle here: node 2 hangs below both car and arm. Taken twice, it would give the object
       // two places.
       return WithNodes(R"([{"name": "car", "children": [1, 2]}, {"name": "arm", "children": [2]},
                            {"name": "BODY_H", "mesh": 0}])");
     },
     "node 2 \"BODY_H\" is reached twice"},
    {"root_listed_twice",
     [] {
       return WithNodes(R"([{"name": "BODY_H", "mesh": 0}])", {0, 0});
     },
     "node 0 \"BODY_H\" is reached twice"},
    {"missing_child", [] { return WithNodes(R"([{"name": "car", "children": [7]}])"); },
     "node 7 does not exist"},
    {"chain_of_100000_nodes", [] { return NodeChainGlb(100000); }, ""},
    {"extras_100000_deep_gltf",
     [] {
       // Nesting this deep would exhaust the stack of a parser that recurses, so the depth has to
       // be checked first. The case extras_64_deep passes 62 and gets through that check; it is
       // turned down later, for having no mesh.
       const std::string text = DeepExtrasGltf(100000);
       return std::vector<uint8_t>(text.begin(), text.end());
     },
     "its JSON nests deeper than 64 levels"},
    {"extras_100000_deep_glb", [] { return DeepExtrasGlb(100000); },
     "its JSON nests deeper than 64 levels"},
    {"extras_64_deep", [] { return GlbBytes(DeepExtrasGltf(62), {}); },
     "the scene has no object with a mesh"},
    {"1000_roots_on_one_100000_vertex_accessor", [] { return SharedMeshRootsGlb(1000, 100000); },
     "object \"R83_H\": with it the scene has 8399916 vertices, a load takes at most 8388608"},
    {"700_roots_on_one_mesh_of_100_primitives",
     [] {
       // A small file with a large product: 100 primitives drawn by 700 nodes. After R654_H the
       // scene has 65500 primitives, and R655_H takes it to 65600, past the limit of 65536.
       Json file = TriangleGltf();
       for (int i = 1; i < 100; ++i)
         file["meshes"][0]["primitives"].push_back(file["meshes"][0]["primitives"][0]);
       for (int i = 0; i < 700; ++i)
         file["nodes"].push_back({{"name", "R" + std::to_string(i) + "_H"}, {"mesh", 0}});
       file.erase("scenes");  // every node a root
       return TextBytes(file);
     },
     "object \"R655_H\": with it the scene has 65600 primitives, the pack takes at most 65536"},
    {"400_images_on_one_view", [] { return ImagesOnOneViewGlb(400, 1 << 20, false); }, ""},
    {"400_textures_on_one_view", [] { return ImagesOnOneViewGlb(400, 1 << 20, true); },
     "image 384 \"i384\": with it the pictures take 403701760 bytes, more than a load unpacks "
     "(402653184)"},
    {"8192x8000_png_under_8_texture_names",
     [] { return PictureMaterialsGlb(PngHeaderOnly(8192, 8000), 8, false); },
     "image 0 \"big\": with it the pictures take 524288000 bytes, more than a load unpacks"},
    {"png_larger_than_a_picture",
     [] { return PictureMaterialsGlb(PngHeaderOnly(1 << 16, 1 << 16), 1, false); },
     "image 0 \"big\": 65536 x 65536 pixels, more than a load decodes in one picture"},
    {"png_under_8_materials_of_one_texture",
     [] { return PictureMaterialsGlb(FlatPng(64, 64), 8, true); }, ""},
    {"root_named_to_climb",
     [] {
       // Model names become part of entry names, so a slash in one could place the entry in
       // another folder.
       return WithNodes(
           R"([{"name": "../../up", "children": [1]}, {"name": "BODY_H", "mesh": 0}])");
     },
     "model \"../../up\": the name \"../../up\" holds a slash, which an archive entry's name must "
     "not"},
    {"object_with_backslash", [] { return WithNodes(R"([{"name": "..\\BODY_H", "mesh": 0}])"); },
     "object \"..\\BODY_H\": the name \"..\\BODY_H\" holds a backslash"},
    {"object_named_dot_dot", [] { return WithNodes(R"([{"name": "..", "mesh": 0}])"); },
     "object \"..\": the name \"..\" holds \"..\""},
    {"object_with_control_character",
     [] { return WithNodes(R"([{"name": "BODY\nH", "mesh": 0}])"); }, "holds a control character"},
    {"texture_on_a_drive",
     [] {
       // On Windows "C:paint" is a path relative to a drive, though it contains neither slash nor
       // backslash.
       return Changed([](Json& f) {
         f["materials"] = {{{"name", "paint"}, {"extras", {{"textureName", "C:paint"}}}}};
       });
     },
     "material 0 \"paint\": the name \"C:paint\" holds a colon"},
    {"image_entry_that_climbs", [] { return WithImageEntry("texture/../../x.tga"); },
     "image 0 \"\": the name \"texture/../../x.tga\" holds \"..\""},
    {"image_entry_that_climbs_by_backslashes",
     [] { return WithImageEntry("texture\\..\\..\\x.tga"); }, "holds \"..\""},
    {"image_entry_on_a_drive", [] { return WithImageEntry("C:/x.tga"); }, "holds a colon"},
    {"image_entry_of_windows_archivers", [] { return WithImageEntry("texture\\x.tga"); }, ""},
    {"count_2_62_plus_1",
     [] { return Changed([](Json& f) { f["accessors"][0]["count"] = (uint64_t{1} << 62) + 1; }); },
     "object \"BODY_H\", mesh \"tri\" primitive 0 POSITION: accessor 0 reaches past its buffer"},
    {"offset_2_63",
     [] { return Changed([](Json& f) { f["accessors"][2]["byteOffset"] = uint64_t{1} << 63; }); },
     "primitive 0 indices: accessor 2 reaches past its buffer"},
    {"nan_position", [] { return ObjectWithX(std::nanf("")); },
     "object \"BODY_H\", mesh \"tri\" primitive 0 POSITION: accessor 0 holds vertex 0, which is "
     "not a finite number"},
    {"infinite_position", [] { return ObjectWithX(-std::numeric_limits<float>::infinity()); },
     "POSITION: accessor 0 holds vertex 0, which is not a finite number"},
    {"translation_past_the_floats",
     [] { return Changed([](Json& f) {
            // A finite double in the JSON that becomes infinite as a float, so the check has to
            // look at the narrowed value.
            f["nodes"][1]["translation"] = {1e39, 0, 0};
          }); },
     "object \"BODY_H\": its translation is not a finite number of floats"},
    {"scale_past_the_floats",
     [] { return Changed([](Json& f) {
            // The scale is baked into the vertices and not stored, so the overflow shows in a
            // position: x = 1 times 1e39 is past the largest float. The message therefore names
            // the primitive as well.
            f["nodes"][1]["scale"] = {1e39, 1, 1};
          }); },
     "object \"BODY_H\", mesh \"tri\" primitive 0: its node's rotation or scale takes a position "
     "past the floats"},
    // Each buffer without a file is a copy of the binary chunk: 64 KiB of
    // chunk and 16384 such buffers would make a gigabyte.
    {"buffers_copying_the_chunk",
     [] {
       Json file = TriangleGltf();
       file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
       const std::vector<uint8_t> chunk(65536, 0);
       // The JSON spends a few bytes per buffer while each copy takes 65536. The limit of
       // 671088640 bytes is reached after 10240 copies, so the sum has to be checked while the
       // buffers are being filled.
       for (int i = 0; i < 16384; ++i) file["buffers"].push_back({{"byteLength", chunk.size()}});
       return GlbBytes(file.dump(), chunk);
     },
     "its buffers without a file of their own take more than 671088640 bytes of copies of its "
     "binary chunk"},
};

class HostileGltfTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileGltfTest, IsRefusedWithTheElementNamedOrPacks) {
  // Made outside the try block, so that trouble in building the file cannot pass for a refusal.
  const std::vector<uint8_t> file = GetParam().Make();
  if (GetParam().Reason.empty()) {
    EXPECT_FALSE(Packed(file).Entries.empty());
    return;
  }
  try {
    // Only PackError counts as a refusal. An exception of another type leaves the test body and
    // fails it.
    Packed(file);
    ADD_FAILURE() << "packed";
  } catch (const PackError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileGltfTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return info.param.Name; });

TEST(HostileGltf, AChainOfNodesPlacesItsLastObjectBelowAllOfThem) {
  // A walk that calls itself per node would need a hundred thousand stack frames here. The chain
  // must also end as one model with one object, not as a model per wrapper.
  const PackScene scene = ReadGltfBytes(NodeChainGlb(100000), {});
  ASSERT_EQ(scene.Models.size(), 1u);
  ASSERT_EQ(scene.Models[0].Objects.size(), 1u);
  EXPECT_EQ(scene.Models[0].Objects[0].Name, "BODY_H");
  // The wrappers are looked through down to the last node with a child,
  // whose own translation is the model's.
  EXPECT_EQ(scene.Models[0].Name, "n99998");
  EXPECT_EQ(scene.Models[0].Objects[0].Offset, (Vec3{0, 0, 0}));
}

// An export keeps each picture's entry beside its texture name: the pack
// writes one of the two, and counts that one.
TEST(HostileGltf, APictureUnderItsTextureAndItsKeptEntryCountsOnce) {
  // Unpacked at four bytes a pixel, this is 262144000 bytes of the 402653184 allowed. Counted once
  // it fits; counted twice it comes to 524288000 and does not. The second call keeps an entry of a
  // different name, which is a second copy and must throw.
  const std::vector<uint8_t> png = PngHeaderOnly(8192, 8000);  // more than half the budget
  EXPECT_NO_THROW(ReadGltfBytes(PictureMaterialsGlb(png, 1, true, "texture/paint.tex"), {}));
  EXPECT_THROW(ReadGltfBytes(PictureMaterialsGlb(png, 1, true, "texture/other.tex"), {}), PackError);
}

TEST(HostileGltf, PicturesOnOneViewShareItsBytes) {
  const PackScene scene = ReadGltfBytes(ImagesOnOneViewGlb(400, 1 << 20, false), {});
  ASSERT_EQ(scene.Images.size(), 400u);
  for (const PackImage& image : scene.Images) {
    // Comparing addresses proves that the images refer to the same memory. Copies would turn 1 MiB
    // in the file into 400 MiB.
    EXPECT_EQ(image.Bytes.data(), scene.Images[0].Bytes.data());
    EXPECT_EQ(image.Bytes.size(), size_t{1} << 20);
  }
}

TEST(HostileGltf, OnePictureUnderOneTextureNameIsOneEntry) {
  const PackedFiles files = Packed(PictureMaterialsGlb(FlatPng(64, 64), 8, true));
  size_t pictures = 0;
  // A search for the prefix that may start at position 0 only, which makes it a test for "starts
  // with"; the result adds 0 or 1.
  for (const PackEntry& entry : files.Entries) pictures += entry.Name.rfind("texture/", 0) == 0;
  EXPECT_EQ(pictures, 1u);
}

// A model in a folder of its own, with a secret beside that folder whose
// bytes are the very buffer the model needs: reading it would pack.
class SideFileTest : public ::testing::Test {
 protected:
  SideFileTest() {
    // The secret lies one level above the folder the model is read from, so ".." from there leads
    // straight to it.
    fs::create_directory(dir.Path() / "model");
    WriteBytes(dir.Path() / "secret.bin", TriangleBuffer());
  }

  static void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before anyone reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // The model written into its folder and read from there: "packed", or why not.
  std::string ReadModel(const Json& file, const LoadLimits& limits = {}) {
    // Read by path, because side files are looked up from the folder of the model file. The
    // message is returned as text, so callers can compare it with "packed" or search it for a
    // reason.
    const fs::path path = dir.Path() / "model" / "car.gltf";
    WriteBytes(path, TextBytes(file));
    try {
      ReadGltfFile(path.string(), {"", limits});
    } catch (const PackError& error) {
      return error.what();
    }
    return "packed";
  }

  // The file has no fault of its own, so whatever a test is told comes from the buffers or images
  // it adds.
  static Json Triangle() {
    Json file = TriangleGltf();
    file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
    return file;
  }

  std::string ReadWithBuffer(const std::string& uri) {
    Json file = Triangle();
    file["buffers"][0]["uri"] = uri;
    return ReadModel(file);
  }

  // Declared last, yet members are built before the constructor's body runs, so the body can
  // already use its path.
  TempDir dir;
};

TEST_F(SideFileTest, ABufferInsideTheFolderIsRead) {
  WriteBytes(dir.Path() / "model" / "car.bin", TriangleBuffer());
  EXPECT_EQ(ReadWithBuffer("car.bin"), "packed");
  // No folder "sub" exists. The name still resolves to a place inside the model's folder, so the
  // dots have to be worked out from the path itself and not by walking the disk.
  EXPECT_EQ(ReadWithBuffer("sub/../car.bin"), "packed");
}

TEST_F(SideFileTest, OneSideFileNamedOverAndOverIsReadWithinOneBudget) {
  WriteBytes(dir.Path() / "model" / "car.bin", TriangleBuffer());
  Json file = Triangle();
  file["buffers"][0]["uri"] = "car.bin";
  // Together with the first there are 101 buffers, all naming the same 80 bytes. The budget has to
  // charge each read, not each distinct file.
  for (int i = 0; i < 100; ++i) file["buffers"].push_back(file["buffers"][0]);
  // Room for the file and ten reads of its buffer.
  const LoadLimits limits{.MaxBytesUnpackedPerLoad = 0,
                          .MaxPkgBytes = TextBytes(file).size() + 10 * TriangleBuffer().size()};
  // Buffers 0 to 9 use up the ten reads, 800 bytes, and buffer 10 finds nothing left.
  const std::string result = ReadModel(file, limits);
  EXPECT_NE(result.find("buffer 10: its file \"car.bin\" has 80 bytes, more than are left"),
            std::string::npos)
      << result;
}

TEST_F(SideFileTest, NoSideFileIsReadFromOutsideTheFolder) {
  // An absolute path to a file that exists and would pack, so a refusal cannot be put down to a
  // missing file.
  const std::string secret = (dir.Path() / "secret.bin").string();
  // The check has to come after decoding and after resolving the dots: "%2f" is a slash once
  // decoded, and "sub/../../secret.bin" begins inside the folder but ends outside it. The absolute
  // path and the file URI are turned away for their form.
  const struct {
    std::string Uri, Reason;
  } cases[] = {
      {"../secret.bin", "buffer 0: its file \"../secret.bin\" is outside the model's folder"},
      {"..%2fsecret.bin", "buffer 0: its file \"../secret.bin\" is outside the model's folder"},
      {"sub/../../secret.bin", "is outside the model's folder"},
      {secret, "buffer 0: its file \"" + secret +
                   "\" is outside the model's folder: an absolute path or URI"},
      {"file://" + fs::path(secret).generic_string(),
       "is outside the model's folder: an absolute path or URI"},
  };
  for (const auto& c : cases) {
    const std::string result = ReadWithBuffer(c.Uri);
    EXPECT_NE(result.find(c.Reason), std::string::npos) << c.Uri << ": " << result;
  }
}

TEST_F(SideFileTest, APictureOutsideTheFolderIsRefusedByName) {
  // A real picture that would decode, so the refusal must be about where it lies. Unlike the
  // message for a buffer, the one for an image quotes the URI as written, with its "%2F".
  WriteBytes(dir.Path() / "secret.png", FlatPng(4, 4));
  Json file = Triangle();
  file["images"] = {{{"name", "paint"}, {"uri", "..%2Fsecret.png"}}};
  const std::string result = ReadModel(file);
  EXPECT_NE(
      result.find("image 0 \"paint\": its file \"..%2Fsecret.png\" is outside the model's folder"),
      std::string::npos)
      << result;
}

TEST_F(SideFileTest, TheWorkingFolderIsNeverTried) {
  const fs::path before = fs::current_path();
  // From here the bare name "secret.bin" would open the secret if it were tried against the
  // working folder. The model's own folder has no such file, so the right answer is "not found".
  fs::current_path(dir.Path());
  const std::string result = ReadWithBuffer("secret.bin");
  // The working folder belongs to the whole process, so it is put back before the check, ahead of
  // other tests and of the end of the temporary folder.
  fs::current_path(before);
  EXPECT_NE(result.find("buffer 0: its file \"secret.bin\" was not found in the model's folder"),
            std::string::npos)
      << result;
}

#ifndef _WIN32  // links need rights a Windows user may lack
TEST_F(SideFileTest, ALinkThatLeadsOutIsNotFollowed) {
  // A relative link target counts from the folder of the link, so this one points at the secret.
  // Neither "link.bin" nor "up/secret.bin" has dots in it; a check of the text alone would let
  // both through, and the links have to be resolved before the place is judged.
  fs::create_symlink("../secret.bin", dir.Path() / "model" / "link.bin");
  fs::create_directory_symlink("..", dir.Path() / "model" / "up");
  EXPECT_NE(ReadWithBuffer("link.bin")
                .find("buffer 0: its file \"link.bin\" is outside the model's folder"),
            std::string::npos);
  // Here the link is a folder in the middle of the path, so resolving just the last part of the
  // name is not enough.
  EXPECT_NE(ReadWithBuffer("up/secret.bin").find("is outside the model's folder"),
            std::string::npos);
}
#endif

}  // namespace
