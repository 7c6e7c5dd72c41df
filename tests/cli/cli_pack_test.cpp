// pack as a program: an export of a vehicle packed back loads, reports and
// draws as the vehicle did; glTF files it cannot pack are refused with the
// element named and nothing written.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "CliRun.h"
#include "ShellRun.h"
#include "VehicleFixtures.h"
#include "demo/ImageWriters.h"
#include "model/Pkgfile.h"
#include "textures/JpegCodec.h"
#include "textures/PngWriter.h"
#include "textures/Texwriter.h"

namespace {

using Json = nlohmann::json;

// The fixture for the tests of pack in this file. Info turns an archive into the tool's JSON
// report and WriteText puts a hand-written model into the test's folder, so a test can export,
// edit, pack and then compare reports, entries or pictures. The parameterized fixtures further
// down derive from it and share both helpers.
class PackTest : public CliTest {
 protected:
  // An empty model leaves the choice of model to the tool. The check is an EXPECT because an
  // ASSERT needs a function that returns void; when the tool fails and prints no JSON, the parse
  // below throws and the test fails there.
  Json Info(const std::string& archive, const std::string& model = "") {
    std::vector<std::string> arguments = {"info", "--json", "--trailer", archive};
    if (!model.empty()) arguments.insert(arguments.end(), {"--model", model});
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    return Json::parse(result.Out);
  }

  void WriteText(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a following RunCli opens it. Binary mode keeps the text's line ends as they were
    // given.
    std::ofstream(File(name), std::ios::binary) << text;
  }
};

// Every number as it was, to the bit; the keys `left` are left out. What a
// repack changes by design is the vertex counts: an export welds the
// corners a geometry file repeats in its strips.
void ExpectSameInfo(const Json& a, const Json& b, const std::string& where,
                    const std::set<std::string>& left = {"vertices"}) {
  // Numbers come first and are compared as doubles, so an integer 1 and a float 1.0 count as equal
  // although their JSON types differ. There is no tolerance: a transform or bound that moved by
  // one float step fails.
  if (a.is_number() && b.is_number()) {
    EXPECT_EQ(a.get<double>(), b.get<double>()) << where;
  } else if (a.is_object() && b.is_object()) {
    // The loop walks the keys of a, so a key that b alone has would go unnoticed without this size
    // check. Keys in `left` still count towards the size: their values may differ, but both sides
    // must have them.
    EXPECT_EQ(a.size(), b.size()) << where;
    for (const auto& [key, value] : a.items()) {
      // The set is handed down the recursion, so a name in it is passed over at each depth. A
      // caller that gives its own set replaces the default and has to name "vertices" again if it
      // wants that left out too.
      if (left.count(key)) continue;
      ASSERT_TRUE(b.contains(key)) << where << "/" << key;
      ExpectSameInfo(value, b[key], where + "/" + key, left);
    }
  } else if (a.is_array() && b.is_array()) {
    // The loop reads b by the indices of a, so unequal lengths must stop here: reading a const
    // array past its end is undefined. The ASSERT leaves just this call; the caller goes on with
    // its next element, so one run can report several differences.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) ExpectSameInfo(a[i], b[i], where + "/" + std::to_string(i), left);
  } else {
    // Strings, booleans and nulls end up here, and so do values of two different kinds, such as a
    // null against a number, which then fail with their path in the message.
    EXPECT_EQ(a, b) << where;
  }
}

// Both archives drawn alike, pixel for pixel, with the render options given.
void ExpectSameRender(const std::string& a, const std::string& b, const std::vector<std::string>& options,
                      const TempDir& dir) {
  // Both sides get the same fixed size, so the pixel vectors have the same length and can be
  // compared directly. The options follow it and are the same for both archives.
  std::vector<std::string> left = {"render", a, "--size", "96x96", "-o", dir.File("a.png")};
  std::vector<std::string> right = {"render", b, "--size", "96x96", "-o", dir.File("b.png")};
  left.insert(left.end(), options.begin(), options.end());
  right.insert(right.end(), options.begin(), options.end());
  // These have to stop the function: a.png and b.png are reused by each call in a test, and after
  // a failed render the comparison would read the pictures an earlier call left there.
  ASSERT_EQ(RunCli(left).Status, 0);
  ASSERT_EQ(RunCli(right).Status, 0);
  EXPECT_EQ(ReadPicture(dir.File("a.png")).Image.Pixels, ReadPicture(dir.File("b.png")).Image.Pixels)
      << testing::PrintToString(options);
}

// Packs the export without a base, so the archive is built from the file's contents alone, once
// from a binary and once from a text glTF. The reports must match except for the vertex counts and
// the list of models, and the three paintjobs must draw alike with the trailer hitched.
TEST_F(PackTest, AnExportPackedWithoutBaseLoadsAndDrawsAsTheVehicle) {
  const std::string van = WriteVan();
  for (const char* format : {"glb", "gltf"}) {
    SCOPED_TRACE(format);
    const std::string exported = File(std::string("van.") + format), packed = File(std::string("packed_") + format + ".ar");
    ASSERT_EQ(RunCli({"export", van, "--all", "--trailer", "-o", exported}).Status, 0);
    const CliResult result = RunCli({"pack", exported, "-o", packed});
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The vehicle alone: the dashboard is not in the file.
    ExpectSameInfo(Info(van), Info(packed), "", {"vertices", "models"});
    for (const char* paintjob : {"1", "2", "3"}) ExpectSameRender(van, packed, {"--trailer", "--paintjob", paintjob}, dir);
  }
}

// The archive's entries, uncompressed, by name.
std::map<std::string, std::vector<uint8_t>> Entries(const std::string& archive) {
  // Python's zipfile reads the archive, so the check does not rest on the tool's own zip code; its
  // read also verifies the checksum and makes the command fail on a mismatch. Each line holds the
  // bytes as hex, a space and the name, which lets binary data pass through stdout as text. The
  // path travels as an argument and is quoted for the shell. Names must hold no white space and
  // entries must not be empty, since the fields are split at white space below.
  const ShellResult listed = RunShell("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                      "print('\\n'.join(z.read(i).hex() + ' ' + i for i in z.namelist()))\" " +
                                      ShellQuoted(archive));
  EXPECT_EQ(listed.Status, 0) << listed.Err;
  std::map<std::string, std::vector<uint8_t>> entries;
  std::istringstream lines(listed.Out);
  for (std::string hex, name; lines >> hex >> name;) {
    std::vector<uint8_t>& bytes = entries[name];
    // Two hex digits make one byte: "ff00" gives 255 at i = 0 and 0 at i = 2, then the loop ends
    // because 4 + 1 is not below 4.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return entries;
}

// The entries whose bytes differ, or that only one archive has.
std::vector<std::string> ChangedEntries(const std::string& a, const std::string& b) {
  // The result lists what a has and b lacks or holds differently, sorted by name, and after that
  // what b alone has, sorted again. Expected lists in the tests must follow this order. The count
  // before each index matters: operator[] would insert an empty entry for a missing name, and that
  // would equal an entry that is truly empty. The maps are not const because of that operator.
  auto left = Entries(a), right = Entries(b);
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : left)
    if (!right.count(name) || right[name] != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : right)
    if (!left.count(name)) changed.push_back(name);
  return changed;
}

// Each entry's method, CRC and compressed size, by name.
std::map<std::string, std::string> StoredForms(const std::string& archive) {
  // infolist reads the zip directory without unpacking anything. The three numbers are kept as one
  // text, since they are just compared for equality. Data that was packed again with other
  // settings would keep its checksum but usually change its compressed size, which is how this
  // tells a copied entry from a recompressed one.
  const ShellResult listed = RunShell("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                      "print('\\n'.join('%s %d %d %d' % (i.filename, i.compress_type, i.CRC, i.compress_size) "
                                      "for i in z.infolist()))\" " + ShellQuoted(archive));
  EXPECT_EQ(listed.Status, 0) << listed.Err;
  std::map<std::string, std::string> forms;
  std::istringstream lines(listed.Out);
  // The first read stops at the space after the name, and getline takes the rest of the line,
  // leading space included. Both archives go through the same path, so that space does not disturb
  // the comparison.
  for (std::string name, form; lines >> name && std::getline(lines, form);) forms[name] = form;
  return forms;
}

// The report's lines about entries, without those about what it ignored.
std::vector<std::string> EntryLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream text(out);
  // rfind with position 0 can match at the very start of the line and nowhere else, so a line that
  // mentions "ignored: " further on is kept. Order is kept as well, since the tests compare the
  // lines as a sequence.
  for (std::string line; std::getline(text, line);)
    if (line.rfind("ignored: ", 0) != 0) lines.push_back(line);
  return lines;
}

// The blocks of a geometry entry whose bytes differ between the archives,
// or that only one has.
std::vector<std::string> ChangedBlocks(const std::string& a, const std::string& b, const std::string& entry) {
  // Parses the geometry entry and writes each block out again on its own, so a block can be
  // compared regardless of where it lies in the file. Both archives pass through the same reader
  // and writer. The map is keyed by block name, so of two blocks with one name the later would
  // stand.
  const auto blocks = [&](const std::string& archive) {
    CMemoryStream stream(Entries(archive)[entry]);
    CPKG pkg;
    pkg.Read(stream);
    std::map<std::string, std::vector<uint8_t>> out;
    for (const CPKGFile& file : pkg.Files) {
      CMemoryStream bytes;
      file.Write(bytes);
      out[file.Name.Text()] = bytes.TakeBytes();
    }
    return out;
  };
  // Same order as ChangedEntries: blocks of a first, then those b alone has. After adding a box
  // the result is "shaders", "BOX2_H", although the capital B sorts before the small s, because
  // the second is new.
  auto left = blocks(a), right = blocks(b);
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : left)
    if (!right.count(name) || right[name] != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : right)
    if (!left.count(name)) changed.push_back(name);
  return changed;
}

// The object's node, out of its parent's children.
void RemoveNode(Json& gltf, const std::string& name) {
  // The node is unlinked from its parent but stays in the nodes array. glTF refers to nodes by
  // their index, so erasing the element would shift the later ones and make other children lists
  // point at the wrong objects.
  Json& nodes = gltf["nodes"];
  for (Json& node : nodes)
    if (node.contains("children")) {
      Json kept = Json::array();
      for (const Json& child : node["children"])
        if (nodes[child.get<size_t>()]["name"] != name) kept.push_back(child);
      node["children"] = kept;
    }
}

// Every model of the archive in one file packs without a base into an
// archive that loads and draws as the original: the trailer hitched where
// it was, the dashboard placed by its parameter entry, each picture in the
// entry and the format it came from.
TEST_F(PackTest, AnExportOfEveryModelPacksWithoutBaseIntoTheSameVehicle) {
  // The file holds the dashboard as well, so here the reports are compared with the list of models
  // included, unlike in the test that exports the vehicle alone. The report and pictures are
  // checked per model, then the texture entries one by one.
  const std::string van = WriteVan();
  const std::string exported = File("every.glb"), packed = File("every.ar");
  ASSERT_EQ(RunCli({"export", van, "--all-models", "-o", exported}).Status, 0);
  const CliResult result = RunCli({"pack", exported, "-o", packed});
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const char* model : {"van", "van_dash"}) ExpectSameInfo(Info(van, model), Info(packed, model), model);
  for (const char* paintjob : {"1", "2", "3"}) {
    ExpectSameRender(van, packed, {"--trailer", "--paintjob", paintjob}, dir);
    // The second view is turned and fitted to the vehicle, so a part displaced along the line of
    // sight of the first view would show in this one.
    ExpectSameRender(van, packed, {"--trailer", "--paintjob", paintjob, "--fit", "--yaw", "90"}, dir);
  }
  ExpectSameRender(van, packed, {"--model", "van_dash"}, dir);

  auto original = Entries(van), repacked = Entries(packed);
  for (const char* model : {"van", "van_dash"}) {
    const Json info = Info(van, model);
    for (const Json& material : info["materials"]) {
      if (material["texture_entry"].is_null()) continue;  // drawn without a picture
      const std::string entry = material["texture_entry"];
      ASSERT_TRUE(repacked.count(entry)) << entry;
      // How strict the check is depends on the format. A TEX entry must keep its type but may
      // differ in its bytes, a JPEG must come back byte for byte, and an entry of another kind,
      // such as a TGA, need only be there under its old name.
      if (entry.ends_with(".tex")) {
        EXPECT_EQ(TexTypeOf(repacked[entry]), TexTypeOf(original[entry])) << entry;
      } else if (entry.ends_with(".jpg")) {
        EXPECT_EQ(repacked[entry], original[entry]) << entry;
      }
    }
  }
  EXPECT_EQ(repacked["tune/van_dash.asNode"], original["tune/van_dash.asNode"]);
}

// An export without the objects the list starts unchecked still carries
// the hitch points: the trailer hangs where the original's does; and a file
// without them (as exports wrote before they kept them) hangs it where its
// root lies.
TEST_F(PackTest, WithoutItsHitchObjectsTheTrailerHangsWhereItDid) {
  const std::string van = WriteVan();
  std::map<std::string, Json> bounds;
  // The report is kept in a named variable because the loop runs over a part of it: a range-for
  // over Info(van)["meshes"] would refer into a temporary that is gone before the first pass. The
  // bounds stored here are the yardstick for both rounds below.
  const Json info = Info(van);
  for (const Json& mesh : info["meshes"]) bounds[mesh["name"]] = mesh["bounds"];
  // The first round packs the export as it is; the second takes out the two hitch nodes first.
  // Both must give the same picture and bounds, which shows that the two ways of finding the
  // trailer's place agree.
  for (const bool hitchNodes : {true, false}) {
    SCOPED_TRACE(hitchNodes ? "hitch nodes" : "no hitch nodes");
    ASSERT_EQ(RunCli({"export", van, "--trailer", "-o", File("van.gltf")}).Status, 0);
    if (!hitchNodes) {
      // The input stream is a temporary that is closed when this statement ends, so the same path
      // can be opened for writing a few lines further down.
      Json gltf = Json::parse(std::ifstream(File("van.gltf")));
      RemoveNode(gltf, "van hitch");
      RemoveNode(gltf, "van_trailer hitch");
      std::ofstream(File("van.gltf")) << gltf.dump();
    }
    const CliResult result = RunCli({"pack", File("van.gltf"), "-o", File("packed.ar")});
    ASSERT_EQ(result.Status, 0) << result.Err;
    ExpectSameRender(van, File("packed.ar"), {"--trailer", "--fit", "--yaw", "90"}, dir);
    const Json packedInfo = Info(File("packed.ar"));
    // Objects without faces are passed over. A drawn object whose name the original lacks is
    // looked up as null in the map, and the comparison then fails with its name.
    for (const Json& mesh : packedInfo["meshes"])
      if (mesh["faces"] > 0) ExpectSameInfo(mesh["bounds"], bounds[mesh["name"]], mesh["name"]);
  }
}

// Onto the original: nothing edited changes no entry; one edit changes its entry alone.
TEST_F(PackTest, OntoItsBaseOnlyTheEditedEntriesChange) {
  const std::string van = WriteVan();
  ASSERT_EQ(RunCli({"export", van, "--trailer", "-o", File("van.gltf")}).Status, 0);
  // One row of the table: Apply edits the parsed glTF of a fresh export, and the other fields say
  // what the pack must do with it. Changed is in the order ChangedEntries gives. Report must match
  // the remaining lines in full and in order, while each text in Ignored need only follow an
  // "ignored: " somewhere in the output.
  struct Edit {
    std::string Name;
    std::function<void(Json&)> Apply;
    std::vector<std::string> Changed;
    std::vector<std::string> Report;   // its lines about entries
    std::vector<std::string> Ignored = {};  // a part of each of its lines about what it ignored
  };
  // Unchecked in the object list, so not in an export without --all.
  const std::vector<std::string> leftOut = {
      "object \"HEADLIGHT_H\" of model \"van\" was left out of the export (export --all writes it): kept",
      "object \"HITCH_H\" of model \"van\" was left out of the export (export --all writes it): kept",
      "object \"TRAILER_HITCH_H\" of model \"van_trailer\" was left out of the export (export --all writes it): kept"};
  const std::vector<Edit> edits = {
      {"none", [](Json&) {}, {}, {}, leftOut},
      {"cabin deleted where its export did not list it",
       [](Json& gltf) {
         // The object is taken out of both the tree and the list of exported objects kept in the
         // root's extras. Its absence then looks like that of an object the export left out, so
         // the pack must keep it and not treat it as deleted.
         RemoveNode(gltf, "CABIN_H");
         Json& listed = gltf["nodes"][0]["extras"]["objects"];
         // The name has to be in the list, because erasing the end iterator that a failed search
         // returns is not allowed.
         listed.erase(std::find(listed.begin(), listed.end(), "CABIN_H"));
       },
       {},
       {},
       {"object \"CABIN_H\" of model \"van\" is not among the objects the file's export wrote: kept"}},
      {"wheel moved",
       [](Json& gltf) {
         // Moves the wheel by half a unit along y. An object's place lives in its transform entry,
         // so the .mtx alone is rewritten and the geometry entry stays as the base has it.
         for (Json& node : gltf["nodes"])
           if (node["name"] == "WHL0_H") node["translation"][1] = node["translation"][1].get<double>() + 0.5;
       },
       {"geometry/van_WHL0.mtx"},
       {"rewritten geometry/van_WHL0.mtx: object \"WHL0_H\" moved"}},
      {"cabin deleted",
       [](Json& gltf) { RemoveNode(gltf, "CABIN_H"); },
       {"geometry/van.pkg", "geometry/van_CABIN.mtx"},
       {"removed geometry/van_CABIN.mtx: object \"CABIN_H\" deleted",
        "rewritten geometry/van.pkg: object \"CABIN_H\" deleted"}},
      {"cabin deleted where the file cannot tell",
       [](Json& gltf) {
         RemoveNode(gltf, "CABIN_H");
         // With the extras goes the list of objects the export wrote. CABIN_H, which was deleted,
         // and HEADLIGHT_H, which the export left out, now look the same, so both are kept and
         // reported.
         for (Json& node : gltf["nodes"]) node.erase("extras");
       },
       {},
       {},
       {"object \"CABIN_H\" of model \"van\" is not in the file, which cannot tell whether it was deleted: kept",
        "object \"HEADLIGHT_H\" of model \"van\" is not in the file, which cannot tell whether it was deleted: kept"}},
      {"windscreen renamed",
       [](Json& gltf) {
         // Objects are matched by name, so a rename counts as one object deleted and another
         // added, and the report has a line for each. The new object also gets a transform entry
         // under its new name.
         for (Json& node : gltf["nodes"])
           if (node["name"] == "WINDSCREEN_H") node["name"] = "WS_H";
       },
       {"geometry/van.pkg", "geometry/van_WINDSCREEN.mtx", "geometry/van_WS.mtx"},
       {"added geometry/van_WS.mtx: object \"WS_H\" added",
        "removed geometry/van_WINDSCREEN.mtx: object \"WINDSCREEN_H\" deleted",
        "rewritten geometry/van.pkg: object \"WS_H\" added; object \"WINDSCREEN_H\" deleted"}},
      // A copy of the cabin's mesh in a plain material of its own.
      {"box added",
       [](Json& gltf) {
         gltf["materials"].push_back({{"name", "box_paint"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}}});
         for (Json& node : gltf["nodes"])
           if (node["name"] == "CABIN_H") {
             // A copy, not a reference: the cabin's own mesh must stay as it was, and the
             // push_back below may move the elements of the array a reference would point into.
             Json mesh = gltf["meshes"][node["mesh"].get<int>()];
             for (Json& primitive : mesh["primitives"]) {
               // The box material was appended just before, so size - 1 is its index. Removing the
               // primitive's extensions also removes materials mapped to paintjob variants, which
               // could otherwise take the new material's place.
               primitive["material"] = gltf["materials"].size() - 1;
               primitive.erase("extensions");
             }
             gltf["meshes"].push_back(mesh);
             Json box = {{"name", "BOX2_H"}, {"mesh", gltf["meshes"].size() - 1}, {"translation", {0, 3, 0}}};
             gltf["nodes"].push_back(box);
           }
         // The box is the last node, so size - 1 is its index. Hung below node 0, the van's root,
         // it counts as a part of the model "van" and goes into geometry/van.pkg.
         gltf["nodes"][0]["children"].push_back(gltf["nodes"].size() - 1);
       },
       {"geometry/van.pkg", "geometry/van_BOX2.mtx"},
       {"added geometry/van_BOX2.mtx: object \"BOX2_H\" added", "rewritten geometry/van.pkg: object \"BOX2_H\" added"}},
      // As a program that drops the extras would leave it, too.
      {"tyre made red",
       [](Json& gltf) {
         for (Json& material : gltf["materials"])
           if (material["extras"]["name"] == "van_tyre") {
             // One edit in the file rewrites two entries, since the van and its trailer each hold
             // a material of this name in their geometry entry.
             material["pbrMetallicRoughness"]["baseColorFactor"] = {1, 0, 0, 1};
             material["extras"].erase("colour1");
           }
       },
       {"geometry/van.pkg", "geometry/van_trailer.pkg"},
       {"rewritten geometry/van.pkg: material \"van_tyre\" recoloured",
        "rewritten geometry/van_trailer.pkg: material \"van_tyre\" recoloured"}},
      {"trailer root moved",
       [](Json& gltf) {
         // Overwrites the root's place. The pack changes nothing for it and reports it as ignored,
         // as the expected lines say.
         for (Json& node : gltf["nodes"])
           if (node["name"] == "van_trailer") node["translation"] = {1, 2, 3};
       },
       {},
       {},
       {"model \"van_trailer\": its root moved"}},
      {"glass repainted",
       [&](Json& gltf) {
         for (Json& image : gltf["images"])
           if (image["extras"]["entry"] == "texture/van_glass.tga") {
             // A single opaque blue pixel is enough, and its size need not match the picture it
             // replaces. It is written over the file the image's uri names while the JSON stays as
             // it was, so the pack has to find the change in the picture itself.
             CImage blue{1, 1, {0, 0, 255, 255}};
             std::vector<uint8_t> png;
             EXPECT_FALSE(EncodePng(ViewOf(blue), false, png));
             WriteBytesFile(File(image["uri"].get<std::string>()), png);
           }
       },
       {"texture/van_glass.tga"},
       {"rewritten texture/van_glass.tga: image \"van_glass\" repainted"}},
      // Its transform's bounds follow the turned vertices; the note on stderr says it was baked.
      {"cabin turned",
       [](Json& gltf) {
         // A quaternion for a turn about z: the half angle has the sine 0.0998, so the angle is
         // about 0.2 radians or 11.5 degrees. The squares 0.00996 and 0.99003 add up to nearly 1,
         // as a unit quaternion needs.
         for (Json& node : gltf["nodes"])
           if (node["name"] == "CABIN_H") node["rotation"] = {0, 0, 0.0998, 0.995};
       },
       {"geometry/van.pkg", "geometry/van_CABIN.mtx"},
       {"rewritten geometry/van_CABIN.mtx: object \"CABIN_H\" reshaped",
        "rewritten geometry/van.pkg: object \"CABIN_H\" reshaped"}},
      {"body reshaped",
       [&](Json& gltf) {
         for (const Json& node : gltf["nodes"])
           if (node["name"] == "BODY_H") {
             // Follows the references of glTF from the node to its mesh, the first primitive, the
             // position accessor and the buffer view. The bytes found that way start with the x of
             // the first vertex, which is the one number this edit changes.
             const Json& accessor = gltf["accessors"][gltf["meshes"][node["mesh"].get<int>()]["primitives"][0]["attributes"]["POSITION"].get<int>()];
             const Json& view = gltf["bufferViews"][accessor["bufferView"].get<int>()];
             std::vector<uint8_t> buffer = ReadBytesFile(File("van.bin"));
             float x;
             // Both offsets are optional in glTF and count as 0 when absent, hence the defaults.
             // The value is copied out and back with memcpy, so the bytes need not be aligned for
             // a float.
             const size_t at = view.value("byteOffset", 0) + accessor.value("byteOffset", 0);
             std::memcpy(&x, &buffer[at], 4);
             x += 0.25f;
             std::memcpy(&buffer[at], &x, 4);
             WriteBytesFile(File("van.bin"), buffer);
           }
       },
       // Its transform's bounds follow the vertices.
       {"geometry/van.pkg", "geometry/van_BODY.mtx"},
       {"rewritten geometry/van_BODY.mtx: object \"BODY_H\" reshaped",
        "rewritten geometry/van.pkg: object \"BODY_H\" reshaped"}},
  };
  // Each row starts from a fresh export, because some edits overwrite side files such as the glass
  // picture or van.bin. Without that, an earlier row's change would turn up in the entries of the
  // later ones.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.Name);
    ASSERT_EQ(RunCli({"export", van, "--trailer", "-o", File("van.gltf")}).Status, 0);
    Json gltf = Json::parse(std::ifstream(File("van.gltf")));
    edit.Apply(gltf);
    std::ofstream(File("van.gltf")) << gltf.dump();
    const CliResult result = RunCli({"pack", File("van.gltf"), "--base", van, "-o", File("edited.ar")});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(ChangedEntries(van, File("edited.ar")), edit.Changed);
    EXPECT_EQ(EntryLines(result.Out), edit.Report) << result.Out;
    for (const std::string& ignored : edit.Ignored)
      EXPECT_NE(result.Out.find("ignored: " + ignored), std::string::npos) << result.Out;
    // What the pack did not change is stored as the base stored it.
    std::map<std::string, std::string> before = StoredForms(van), after = StoredForms(File("edited.ar"));
    // A changed entry may exist in one archive alone, when it was added or removed; erasing a name
    // a map lacks does nothing. What is left must be equal as a whole, so an unexpected extra
    // entry fails here as well.
    for (const std::string& changed : edit.Changed) before.erase(changed), after.erase(changed);
    EXPECT_EQ(before, after);
    // A dry run tells the same and writes nothing.
    const CliResult dry = RunCli({"pack", File("van.gltf"), "--base", van, "-o", File("dry.ar"), "--dry-run"});
    EXPECT_EQ(dry.Status, 0) << dry.Err;
    EXPECT_EQ(dry.Out, result.Out);
    EXPECT_FALSE(std::filesystem::exists(File("dry.ar")));
    // The checks from here on pick their row by its Name in the table. Renaming a row there
    // without changing it here would drop its check without a failure.
    if (edit.Name == "body reshaped") {
      EXPECT_EQ(ChangedBlocks(van, File("edited.ar"), "geometry/van.pkg"), std::vector<std::string>{"BODY_H"});
    }
    if (edit.Name == "windscreen renamed") {
      EXPECT_EQ(Info(File("edited.ar"))["polygons"], Info(van)["polygons"]);
      EXPECT_EQ(ChangedBlocks(van, File("edited.ar"), "geometry/van.pkg"), (std::vector<std::string>{"WINDSCREEN_H", "WS_H"}));
    }
    if (edit.Name == "box added") {
      EXPECT_EQ(ChangedBlocks(van, File("edited.ar"), "geometry/van.pkg"), (std::vector<std::string>{"shaders", "BOX2_H"}));
      bool green = false;
      // Kept in a variable for the loop's sake, as the loop refers to a part of it. The colour is
      // searched for by material name, so the place of the new material in the list does not
      // matter.
      const Json info = Info(File("edited.ar"));
      for (const Json& material : info["materials"])
        green = green || (material["name"] == "box_paint" && material["colour"] == Json::parse("[0, 1, 0, 1]"));
      EXPECT_TRUE(green) << info["materials"].dump();
    }
    if (edit.Name == "tyre made red") {
      EXPECT_EQ(ChangedBlocks(van, File("edited.ar"), "geometry/van.pkg"), std::vector<std::string>{"shaders"});
      bool red = false;
      const Json info = Info(File("edited.ar"));
      for (const Json& material : info["materials"])
        red = red || (material["name"] == "van_tyre" && material["colour"] == Json::parse("[1, 0, 0, 1]"));
      EXPECT_TRUE(red);
    }
  }
}

// What a program that reads and writes glTF does to a file it was not told
// to change, done to our own export (its buffer "van.bin", pictures beside).
using Rewrite = std::function<void(Json&, const std::string& folder)>;

// Each primitive's vertex records in reverse order, the indices following.
void RenumberVertices(Json& gltf, const std::string& folder) {
  // Reverses the vertex records of each primitive and maps index i to count - 1 - i, so the
  // triangles stay the same. With four vertices, records 0 and 3 and records 1 and 2 change
  // places, and an index 1 becomes 2. Whole strides are swapped, so the interleaved attributes
  // move with their position. It relies on a primitive having buffer views of its own that start
  // with its data: a shared one would be reversed twice and end up as before.
  std::vector<uint8_t> bin = ReadBytesFile(folder + "/van.bin");
  for (const Json& mesh : gltf["meshes"])
    for (const Json& primitive : mesh["primitives"]) {
      const Json& position = gltf["accessors"][primitive["attributes"]["POSITION"].get<int>()];
      const Json& view = gltf["bufferViews"][position["bufferView"].get<int>()];
      const size_t stride = view["byteStride"], count = position["count"], start = view.value("byteOffset", 0);
      // Half the count suffices, since each swap settles two records. With an odd count the middle
      // one stays, and its index maps to itself: of five, 5 - 1 - 2 is 2.
      for (size_t i = 0; i < count / 2; ++i)
        std::swap_ranges(bin.begin() + start + i * stride, bin.begin() + start + (i + 1) * stride,
                         bin.begin() + start + (count - 1 - i) * stride);
      const Json& indices = gltf["accessors"][primitive["indices"].get<int>()];
      const size_t at = gltf["bufferViews"][indices["bufferView"].get<int>()].value("byteOffset", 0);
      // 5123 is glTF's code for unsigned 16-bit integers; the loop below steps through the indices
      // two bytes at a time and would garble any other width. A failure returns before van.bin is
      // written back.
      ASSERT_EQ(indices["componentType"], 5123);
      for (size_t i = 0; i < indices["count"].get<size_t>(); ++i) {
        uint16_t index;
        std::memcpy(&index, &bin[at + i * 2], 2);
        index = static_cast<uint16_t>(count - 1 - index);
        std::memcpy(&bin[at + i * 2], &index, 2);
      }
    }
  WriteBytesFile(folder + "/van.bin", bin);
}

// Every normal turned by about 17 degrees, as a program that computes them
// anew from the faces gives others.
void RecomputeNormals(Json& gltf, const std::string& folder) {
  std::vector<uint8_t> bin = ReadBytesFile(folder + "/van.bin");
  for (const Json& mesh : gltf["meshes"])
    for (const Json& primitive : mesh["primitives"]) {
      const Json& normal = gltf["accessors"][primitive["attributes"]["NORMAL"].get<int>()];
      const Json& view = gltf["bufferViews"][normal["bufferView"].get<int>()];
      const size_t stride = view["byteStride"];
      // The accessor's own offset is added because the normal lies inside an interleaved record,
      // behind the start of the view.
      const size_t start = view.value("byteOffset", 0) + normal.value("byteOffset", 0);
      for (size_t i = 0; i < normal["count"].get<size_t>(); ++i) {
        float n[3];
        std::memcpy(n, &bin[start + i * stride], sizeof n);
        // Adding 0.3 to x and scaling back to length 1 tilts the normal towards x. (0, 1, 0)
        // becomes (0.3, 1, 0), whose length is 1.044, and so about (0.287, 0.958, 0), a turn of
        // 16.7 degrees. A normal along x keeps its direction.
        n[0] += 0.3f;
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float& c : n) c /= length;
        std::memcpy(&bin[start + i * stride], n, sizeof n);
      }
    }
  WriteBytesFile(folder + "/van.bin", bin);
}

void DropExtras(Json& gltf, const std::string&) {
  // This takes away the list of exported objects on the roots and the entry names on the images,
  // so the pack has to find its way back to the base by what else the file holds. An array the
  // file lacks is read as null, over which the loop makes no pass.
  for (const char* part : {"nodes", "meshes", "materials", "images"})
    for (Json& element : gltf[part]) element.erase("extras");
}

// The PNG pictures written again by another encoder: other bytes, the same pixels.
void ReencodeImages(Json& gltf, const std::string& folder) {
  for (const Json& image : gltf["images"]) {
    const std::string uri = image["uri"];
    // JPEG pictures are left alone: writing one again would lose some quality and so change its
    // pixels, which the pack would rightly see as a repaint.
    if (uri.ends_with(".png")) {
      const std::string path = ShellQuoted(folder + "/" + uri);
      const ShellResult convert = RunShell("convert " + path + " -define png:compression-level=1 " + path);
      ASSERT_EQ(convert.Status, 0) << convert.Err;
    }
  }
}

// Each child's place composed with its root's and taken apart again in
// floats, as Blender does: a trailer's objects move by a float step.
void RecomposePlaces(Json& gltf, const std::string&) {
  for (const Json& root : gltf["nodes"])
    if (root.contains("children") && root.contains("translation"))
      for (const Json& child : root["children"]) {
        Json& node = gltf["nodes"][child.get<size_t>()];
        // A child without a translation lies at 0, and 0 + parent - parent is exactly 0 in floats,
        // so leaving it out changes nothing.
        if (!node.contains("translation")) continue;
        for (size_t i = 0; i < 3; ++i) {
          // The sum is rounded to a float, and the difference does not bring back what was lost. A
          // child at 0.1 below a root at 3 has the sum 3.0999999 and comes back as 0.0999999. The
          // pack must not take such a step for a move.
          const float parent = root["translation"][i].get<float>();
          const float world = node["translation"][i].get<float>() + parent;
          node["translation"][i] = world - parent;
        }
      }
}

void ReorderNodes(Json& gltf, const std::string&) {
  // Just the lists of children are turned round; the nodes keep their index, so the references
  // stay valid while the objects arrive in another order.
  for (Json& node : gltf["nodes"])
    if (node.contains("children")) std::reverse(node["children"].begin(), node["children"].end());
}

// What every program does, with Custom Properties and without.
void AllButDroppingExtras(Json& gltf, const std::string& folder) {
  // The steps add up: each works on the JSON the one before it left, and those that touch van.bin
  // read it from the folder and write it back before the next begins.
  for (const Rewrite& step : {Rewrite(RenumberVertices), Rewrite(RecomputeNormals), Rewrite(ReencodeImages),
                              Rewrite(RecomposePlaces), Rewrite(ReorderNodes)})
    step(gltf, folder);
}

void All(Json& gltf, const std::string& folder) {
  AllButDroppingExtras(gltf, folder);
  DropExtras(gltf, folder);
}

// One program's rewrite and, where Edit is set, a change made after it. Changed is in the order
// ChangedEntries gives. An empty Reported matches whatever the pack prints, since an empty text is
// found in each string. PrintTo makes googletest show the name instead of the raw bytes of the
// struct.
struct ProgramCase {
  std::string Name;
  Rewrite Program;
  std::function<void(Json&, const std::string&)> Edit;  // the modder's, after the program's
  std::vector<std::string> Changed;
  std::string Reported = {};  // a part of pack's report
  friend void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.Name; }
};

class PackAfterAnotherProgramTest : public PackTest, public ::testing::WithParamInterface<ProgramCase> {};

// Each change a program makes without an edit changes no entry; an edit
// after it changes its entries alone.
TEST_P(PackAfterAnotherProgramTest, ChangesExactlyTheEditedEntries) {
  const ProgramCase& c = GetParam();
  const std::string van = WriteVan();
  ASSERT_EQ(RunCli({"export", van, "--trailer", "-o", File("van.gltf")}).Status, 0);
  Json gltf = Json::parse(std::ifstream(File("van.gltf")));
  // The rewrites change the JSON in memory but the buffer and pictures on disk, so van.gltf is
  // saved after both the program and the edit have run. The edit comes second and meets the file
  // as the program left it. An unset Edit must not be called, as an empty std::function throws.
  c.Program(gltf, File(""));
  if (c.Edit) c.Edit(gltf, File(""));
  std::ofstream(File("van.gltf")) << gltf.dump();
  const CliResult result = RunCli({"pack", File("van.gltf"), "--base", van, "-o", File("edited.ar")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(ChangedEntries(van, File("edited.ar")), c.Changed) << result.Out;
  EXPECT_NE(result.Out.find(c.Reported), std::string::npos) << result.Out;
  std::map<std::string, std::string> before = StoredForms(van), after = StoredForms(File("edited.ar"));
  for (const std::string& changed : c.Changed) before.erase(changed), after.erase(changed);
  EXPECT_EQ(before, after);
  // A JPEG entry repainted with a JPEG takes that file as it is.
  const std::map<std::string, std::vector<uint8_t>> packed = Entries(File("edited.ar"));
  for (const std::string& changed : c.Changed)
    if (changed.starts_with("jpg/")) {
      // substr(4) takes off "jpg/", so jpg/van_body_c.jpg is compared with van_body_c.jpg in the
      // test's folder. Equal bytes show that the JPEG was not decoded and encoded once more.
      EXPECT_EQ(packed.at(changed), ReadBytesFile(File(changed.substr(4)))) << changed;
    }
}

void MoveWheel(Json& gltf, const std::string&) {
  for (Json& node : gltf["nodes"])
    if (node["name"] == "WHL0_H") node["translation"][1] = node["translation"][1].get<double>() + 0.5;
}

void RedTyre(Json& gltf, const std::string&) {
  for (Json& material : gltf["materials"])
    if (material["name"] == "van_tyre") material["pbrMetallicRoughness"]["baseColorFactor"] = {1, 0, 0, 1};
}

// The glass picture painted blue, under the name it had.
void BlueGlass(Json&, const std::string& folder) {
  CImage blue{1, 1, {0, 0, 255, 255}};
  std::vector<uint8_t> png;
  EXPECT_FALSE(EncodePng(ViewOf(blue), false, png));
  WriteBytesFile(folder + "/van_glass.png", png);
}

// The tyre picture, a TEX entry, painted with a grey of its own.
void GreyTyre(Json&, const std::string& folder) {
  // Sixteen bytes for four RGBA pixels, all 90, so the alpha is 90 too and the picture is partly
  // transparent.
  CImage grey{2, 2, std::vector<uint8_t>(16, 90)};
  std::vector<uint8_t> png;
  EXPECT_FALSE(EncodePng(ViewOf(grey), true, png));
  WriteBytesFile(folder + "/van_tyre.png", png);
}

// The body's third paintjob, a JPEG entry, painted anew as a JPEG.
void GreenBody(Json&, const std::string& folder) {
  CImage green{4, 4, {}};
  // Sixteen pixels of four channels fill the 4 by 4 picture. JPEG is lossy, so what the pack
  // stores is later compared with the file's bytes and not with these colours.
  for (int i = 0; i < 16; ++i) green.Pixels.insert(green.Pixels.end(), {0, 200, 0, 255});
  std::vector<uint8_t> jpeg;
  EXPECT_FALSE(EncodeJpeg(ViewOf(green), 90, jpeg));
  WriteBytesFile(folder + "/van_body_c.jpg", jpeg);
}

// The glass's picture pointed at another file, whose name gives the image its own.
void GlassElsewhere(Json& gltf, const std::string& folder) {
  // The picture is written under its usual name first and then moved, so nothing is left where the
  // old uri pointed. Uri and name are both new and the extras are gone by then, yet the expected
  // change is still the entry texture/van_glass.tga: the pack has to get there without the
  // picture's name.
  BlueGlass(gltf, folder);
  std::filesystem::rename(folder + "/van_glass.png", folder + "/elsewhere.png");
  for (Json& image : gltf["images"])
    if (image["uri"] == "van_glass.png") image["uri"] = "elsewhere.png", image["name"] = "elsewhere";
}

// The first rows run one rewrite each, so a failure tells which one the pack mistook for an edit;
// the later ones put an edit on top of them all. The last repeats the tyre with its extras in
// place, to cover the other way of finding its entry. Names become part of the test's name, where
// googletest allows letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, PackAfterAnotherProgramTest,
    ::testing::Values(ProgramCase{"vertices_renumbered", RenumberVertices, {}, {}},
                      ProgramCase{"normals_recomputed", RecomputeNormals, {}, {},
                                  "ignored: object \"BODY_H\": only its normals differ; its block is kept"},
                      ProgramCase{"extras_dropped", DropExtras, {}, {}},
                      ProgramCase{"images_reencoded", ReencodeImages, {}, {}},
                      ProgramCase{"nodes_reordered", ReorderNodes, {}, {}},
                      ProgramCase{"places_recomposed", RecomposePlaces, {}, {}},
                      ProgramCase{"all_of_them", All, {}, {}},
                      ProgramCase{"all_then_wheel_moved", All, MoveWheel, {"geometry/van_WHL0.mtx"}},
                      ProgramCase{"all_then_tyre_made_red", All, RedTyre, {"geometry/van.pkg", "geometry/van_trailer.pkg"}},
                      ProgramCase{"all_then_glass_repainted", All, BlueGlass, {"texture/van_glass.tga"}},
                      ProgramCase{"all_then_glass_pointed_elsewhere", All, GlassElsewhere, {"texture/van_glass.tga"}},
                      ProgramCase{"all_then_jpeg_body_repainted", All, GreenBody, {"jpg/van_body_c.jpg"}},
                      ProgramCase{"all_then_tyre_repainted", All, GreyTyre, {"texture/van_tyre.tex"}},
                      ProgramCase{"extras_kept_then_tyre_repainted", AllButDroppingExtras, GreyTyre,
                                  {"texture/van_tyre.tex"}}),
    [](const auto& info) { return info.param.Name; });

// A small picture of one colour, as a TGA entry.
std::vector<uint8_t> Plain(uint8_t r, uint8_t g, uint8_t b) {
  return WriteTga(CImage{2, 2, {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255}});
}

std::vector<uint8_t> WithoutNormals() {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"paint"});
  // The vertex format has positions and texture coordinates but no normals. Four corners make two
  // triangles, 0 1 2 and 0 2 3, which share the edge from 0 to 2.
  AddStrip(AddSection(AddGeometry(pkg, "BODY_H", kVertexPosition | kVertexTexCoord), 0), QuadVertices(), {0, 1, 2, 0, 2, 3});
  return PkgBytes(pkg);
}

// A base archive and how to look at it. The Options go to export, info and render alike, so the
// three speak of the same model, but not to pack, which gets the base and the exported file.
// Paintjobs is how many are drawn, counted from 1.
struct BaseCase {
  std::string Name;
  std::vector<ZipEntrySpec> Entries;  // none: the demo van
  std::vector<std::string> Options;   // of export, info and render
  int Paintjobs = 1;
  friend void PrintTo(const BaseCase& c, std::ostream* out) { *out << c.Name; }
};

class PackOntoBaseTest : public PackTest, public ::testing::WithParamInterface<BaseCase> {};

// The first list is taken by value, so it can be extended and returned without touching the
// caller's, and a braced list can be passed directly.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Unedited, the pack gives the base back entry for entry, and so the same
// report and the same pictures.
TEST_P(PackOntoBaseTest, AnUneditedExportGivesTheBaseBack) {
  const BaseCase& c = GetParam();
  std::string base = File("base.ar");
  if (c.Entries.empty())
    base = WriteVan("base.ar");
  else
    WriteZipFile(base, c.Entries);
  ASSERT_EQ(RunCli(Joined({"export", base, "-o", File("model.glb")}, c.Options)).Status, 0);
  const CliResult result = RunCli({"pack", File("model.glb"), "--base", base, "-o", File("packed.ar")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(ChangedEntries(base, File("packed.ar")), std::vector<std::string>{});
  // The reports are compared as text, vertex counts included, which is stricter than
  // ExpectSameInfo. That holds here because the geometry entries come back as the base had them
  // and are not rebuilt from the export.
  const auto info = [&](const std::string& archive) { return RunCli(Joined({"info", "--json", archive}, c.Options)).Out; };
  EXPECT_EQ(info(base), info(File("packed.ar")));
  for (int paintjob = 1; paintjob <= c.Paintjobs; ++paintjob) {
    const std::vector<std::string> options = Joined({"--paintjob", std::to_string(paintjob), "--size", "64x64"}, c.Options);
    ASSERT_EQ(RunCli(Joined({"render", base, "-o", File("a.png")}, options)).Status, 0);
    ASSERT_EQ(RunCli(Joined({"render", File("packed.ar"), "-o", File("b.png")}, options)).Status, 0);
    EXPECT_EQ(ReadPicture(File("a.png")).Image.Pixels, ReadPicture(File("b.png")).Image.Pixels) << paintjob;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, PackOntoBaseTest,
    ::testing::Values(
        BaseCase{"van_with_trailer", {}, {"--trailer"}, 3},
        BaseCase{"dashboard", {}, {"--model", "van_dash"}},
        BaseCase{"paintjobs",
                 {{"geometry/car.pkg", QuadPkg({"BODY_H", "WHEEL_H"}, {"red", "grey", "blue", "grey"}, 2)},
                  {"geometry/car_BODY.mtx", MtxBytes({0, 1, 0})},
                  {"texture/red.tga", Plain(255, 0, 0)},
                  {"texture/blue.tga", Plain(0, 0, 255)},
                  {"texture/grey.tga", Plain(128, 128, 128)}},
                 {},
                 2},
        BaseCase{"no_normals", {{"geometry/car.pkg", WithoutNormals()}, {"texture/paint.tga", Plain(0, 255, 0)}}, {}},
        BaseCase{"windows_1252_names",
                 {{"geometry/car.pkg", QuadPkg({"CAP\xD3_H"}, {"pintura\xE9"})},
                  {"geometry/car_CAP\xD3.mtx", MtxBytes({1, 0, 0})},
                  {"texture/pintura\xE9.tga", Plain(0, 0, 255)}},
                 {}}),
    [](const auto& info) { return info.param.Name; });

// assimp reads our export and writes its own glTF (without the paintjob
// variants, which it does not know): the pack makes a vehicle of it that
// draws as the first paintjob of the original.
TEST_F(PackTest, AnotherProgramsGltfOfTheExportPacks) {
  const std::string van = WriteVan();
  ASSERT_EQ(RunCli({"export", van, "--all", "--trailer", "-o", File("van.gltf")}).Status, 0);
  // assimp 5 aborts when it copies extras that hold an object or a list, as
  // a transform's and a root's list of objects do.
  Json gltf = Json::parse(std::ifstream(File("van.gltf")));
  for (Json& node : gltf["nodes"])
    if (node.contains("extras")) node["extras"].erase("transform"), node["extras"].erase("objects");
  // The trimmed file replaces the export before assimp reads it; the buffer and pictures beside it
  // stay as they were.
  std::ofstream(File("van.gltf")) << gltf.dump();
  const ShellResult assimp = RunShell("assimp export " + ShellQuoted(File("van.gltf")) + " " +
                                      ShellQuoted(File("assimp.gltf")) + " -fgltf2");
  ASSERT_EQ(assimp.Status, 0) << assimp.Out << assimp.Err;
  const CliResult result = RunCli({"pack", File("assimp.gltf"), "-o", File("packed.ar")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const Json original = Info(van), packed = Info(File("packed.ar"));
  // The loop indexes both lists by the length of the first, so the lengths have to agree before it
  // starts. Names and face counts must match in the same order; vertex counts and bounds are not
  // looked at, and the render below stands for the shapes.
  ASSERT_EQ(original["meshes"].size(), packed["meshes"].size());
  for (size_t i = 0; i < original["meshes"].size(); ++i) {
    EXPECT_EQ(original["meshes"][i]["name"], packed["meshes"][i]["name"]);
    EXPECT_EQ(original["meshes"][i]["faces"], packed["meshes"][i]["faces"]);
  }
  ASSERT_EQ(RunCli({"render", van, "--trailer", "--size", "96x96", "-o", File("a.png")}).Status, 0);
  ASSERT_EQ(RunCli({"render", File("packed.ar"), "--trailer", "--size", "96x96", "-o", File("b.png")}).Status, 0);
  EXPECT_EQ(ReadPicture(File("a.png")).Image.Pixels, ReadPicture(File("b.png")).Image.Pixels);
}

// A cube written by hand: one node, no extras, a PNG beside the file.
TEST_F(PackTest, AHandWrittenCubeWithAPicturePacks) {
  CImage red{2, 2, std::vector<uint8_t>(16, 0)};
  // Starting from zeros, this sets the first and the last byte of each of the four pixels, which
  // makes them (255, 0, 0, 255), opaque red.
  for (size_t i = 0; i < 4; ++i) red.Pixels[i * 4] = red.Pixels[i * 4 + 3] = 255;
  std::vector<uint8_t> png;
  ASSERT_FALSE(EncodePng(ViewOf(red), true, png));
  WriteBytesFile(File("paint.png"), png);
  // Eight corners, twelve triangles, as 32-bit floats and 16-bit indices.
  std::vector<uint8_t> buffer;
  // Appends the bytes of a value as they lie in memory. glTF buffers are little-endian, so this
  // fits a little-endian machine.
  const auto put = [&](const auto& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    buffer.insert(buffer.end(), bytes, bytes + sizeof value);
  };
  // The bits of i are the corner's coordinates, x from the lowest: corner 5, binary 101, lies at
  // (1, 0, 1). Eight corners of three floats take 96 bytes and the 36 indices 72 more, which gives
  // the offset 96 and the length 168 in the JSON below. Change one and the other must follow.
  for (int i = 0; i < 8; ++i)
    for (int axis = 0; axis < 3; ++axis) put(static_cast<float>((i >> axis) & 1));
  // Six indices per side, with the corners running counter-clockwise seen from outside, which is
  // the front of a face in glTF. The first triangle, 0 2 1, lies in the plane z = 0 and faces
  // towards negative z.
  const uint16_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (const uint16_t index : faces) put(index);
  WriteBytesFile(File("cube.bin"), buffer);
  WriteText("cube.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Cube", "mesh": 0, "translation": [0, 1, 0]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"name": "paint", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
    "textures": [{"source": 0}], "images": [{"uri": "paint.png"}],
    "buffers": [{"uri": "cube.bin", "byteLength": 168}],
    "bufferViews": [{"buffer": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 72}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 1, 1]},
                  {"bufferView": 1, "componentType": 5123, "count": 36, "type": "SCALAR"}]})");
  const CliResult result = RunCli({"pack", File("cube.gltf"), "--model", "box", "-o", File("box.ar")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The node is called "Cube", without the ending the objects of an archive have here. The pack
  // succeeds under the name Cube_H and mentions it on stderr, so stderr is not expected to be
  // empty.
  EXPECT_NE(result.Err.find("Cube_H"), std::string::npos) << result.Err;
  const Json info = Info(File("box.ar"));
  ASSERT_EQ(info["meshes"].size(), 1u);
  EXPECT_EQ(info["meshes"][0]["name"], "Cube_H");
  EXPECT_EQ(info["meshes"][0]["faces"], 12);
  // The cube runs from 0 to 1 on each axis and its node moves it up by 1, so y goes from 1 to 2.
  // The bounds in the report therefore include the node's translation.
  EXPECT_EQ(info["meshes"][0]["bounds"], Json::parse("[[0, 1, 0], [1, 2, 1]]"));
  // There are no extras to name an entry or a format, and the PNG arrives in the archive as a TGA.
  EXPECT_EQ(info["materials"][0]["texture_entry"], "texture/paint.tga");
}

struct BadGltf {
  std::string Name;
  std::string Json;  // a .gltf with its buffer inline; "BUFFER" stands for a quad's
  std::string Reason;
  friend void PrintTo(const BadGltf& bad, std::ostream* out) { *out << bad.Name; }
};

// A triangle's three positions and indices 0, 1, 2, as a data URI.
constexpr const char* kTriangle =
    "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// Builds a small glTF around the given parts. `node` goes into the nodes array as it is and may
// hold several, of which the first is the scene's root; `more` follows the last member and so must
// start with a comma. A primitive can refer to accessor 0 for positions and 1 for indices. Three
// positions take 36 bytes and three 16-bit indices 6, which leaves 2 of the buffer's 44 unused.
std::string Gltf(const std::string& node, const std::string& primitive, const std::string& more = "") {
  return std::string(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)") + node +
         R"(], "meshes": [{"primitives": [)" + primitive + R"(]}], "buffers": [{"uri": ")" + kTriangle +
         R"(", "byteLength": 44}], "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])" + more + "}";
}

// Text for the last parameter of Gltf, hence the comma at its start. It declares count variants
// named v0, v1 and so on; 128 is one more than the 127 paintjobs the refusal allows.
std::string Variants(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + "{\"name\": \"v" + std::to_string(i) + "\"}";
  return R"(, "extensionsUsed": ["KHR_materials_variants"], "extensions": {"KHR_materials_variants": {"variants": [)" +
         list + "]}}";
}

// The valid node and primitive. A refused case swaps or adds one part and takes these for the
// rest, so that the part under test is what the pack stumbles over.
const std::string kNode = R"({"name": "A_H", "mesh": 0})";
const std::string kTriangles = R"({"attributes": {"POSITION": 0}, "indices": 1})";

// A file whose model the base lacks: its objects join the base's, which
// keep their entries as stored, and the report says why.
TEST_F(PackTest, OntoABaseWithoutTheFilesModelEveryObjectIsAdded) {
  const std::string van = WriteVan();
  WriteText("other.gltf", Gltf(kNode, kTriangles));
  const CliResult result = RunCli({"pack", File("other.gltf"), "--base", van, "-o", File("packed.ar")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The file has a single object and no root above it to give a model name, and the entries are
  // named after "model", not after other.gltf. The object A_H gets its transform entry without the
  // _H.
  EXPECT_EQ(ChangedEntries(van, File("packed.ar")),
            (std::vector<std::string>{"geometry/model.pkg", "geometry/model_A.mtx"}));
  EXPECT_NE(result.Out.find("ignored: the base has none of the file's models"), std::string::npos) << result.Out;
  std::map<std::string, std::string> before = StoredForms(van), after = StoredForms(File("packed.ar"));
  // With the two new entries taken out, the rest must equal the base's, so this also shows that no
  // entry of the base was lost or recompressed.
  for (const char* added : {"geometry/model.pkg", "geometry/model_A.mtx"}) after.erase(added);
  EXPECT_EQ(before, after);
}

class PackRefusalTest : public PackTest, public ::testing::WithParamInterface<BadGltf> {};

TEST_P(PackRefusalTest, ExitsWithTheElementNamedAndWritesNothing) {
  WriteText("bad.gltf", GetParam().Json);
  const CliResult result = RunCli({"pack", File("bad.gltf"), "-o", File("out.ar")});
  EXPECT_EQ(result.Status, 1) << result.Err;
  EXPECT_NE(result.Err.find(GetParam().Reason), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(File("out.ar")));
}

// Some rows hide the fault from a simple check. The refused image calls itself image/png, so its
// bytes must be what counts; %2f is a slash once the uri is decoded, and the message shows it
// decoded; the node in the cycle is its own child, which a plain walk down the tree would follow
// without end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackRefusalTest,
    ::testing::Values(
        BadGltf{"points", Gltf(kNode, R"({"attributes": {"POSITION": 0}, "indices": 1, "mode": 0})"),
                "primitive 0: mode 0 is not triangles"},
        BadGltf{"no_position", Gltf(kNode, R"({"attributes": {"NORMAL": 0}, "indices": 1})"), "primitive 0: no POSITION"},
        BadGltf{"gif_image", Gltf(kNode, kTriangles, R"(, "images": [{"name": "old", "uri": "data:image/png;base64,R0lGODlhAQABAAAAACw="}])"),
                "image 0 \"old\": neither PNG, JPEG nor WebP"},
        BadGltf{"name_outside_windows_1252", Gltf(R"({"name": "Ω_H", "mesh": 0})", kTriangles), "object \"Ω_H\""},
        BadGltf{"too_many_paintjobs", Gltf(kNode, kTriangles, Variants(128)), "at most 127 paintjobs"},
        BadGltf{"missing_side_file", R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "gone.bin", "byteLength": 4}]})",
                "gone.bin"},
        BadGltf{"node_cycle", Gltf(R"({"name": "A_H", "mesh": 0, "children": [0]})", kTriangles),
                "node 0 \"A_H\" is its own descendant: the node tree has a cycle"},
        BadGltf{"root_named_to_climb", Gltf(R"({"name": "../../up", "children": [1]}, {"name": "A_H", "mesh": 0})", kTriangles),
                "model \"../../up\": the name \"../../up\" holds a slash"},
        BadGltf{"ktx2_pictures_required", Gltf(kNode, kTriangles, R"(, "extensionsRequired": ["KHR_texture_basisu"])"),
                "KHR_texture_basisu: pictures compressed as KTX2; write them as PNG (gltf-transform ktxdecompress)"},
        BadGltf{"unknown_extension_required", Gltf(kNode, kTriangles, R"(, "extensionsRequired": ["EXT_made_up"])"),
                "EXT_made_up: an extension the pack does not read; write the file without it"},
        BadGltf{"climbing_side_file",
                R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "..%2fsecret.bin", "byteLength": 44}]})",
                "buffer 0: its file \"../secret.bin\" is outside the model's folder"}),
    [](const auto& info) { return info.param.Name; });

// A secret beside the model's folder that would pack if it were read: as
// big as the buffer the model asks for.
TEST_F(PackTest, NothingOutsideTheModelsFolderIsPacked) {
  std::filesystem::create_directory(File("model"));
  // 44 bytes is the length Gltf gives its buffer, so a file of the wrong size cannot be the reason
  // for the refusal.
  WriteText("secret.bin", std::string(44, '\0'));
  // Three spellings that lead out of the folder: a plain relative path, the same with its slash
  // percent-encoded, and an absolute path with forward slashes.
  std::vector<std::string> uris = {"../secret.bin", "..%2Fsecret.bin",
                                   std::filesystem::path(File("secret.bin")).generic_string()};
#ifndef _WIN32  // links need rights a Windows user may lack
  // A link's relative target counts from the folder of the link, so this leads from model/ to the
  // secret one level up. The uri "link.bin" itself looks harmless and gives itself away once the
  // link is resolved.
  std::filesystem::create_symlink("../secret.bin", File("model/link.bin"));
  uris.push_back("link.bin");
#endif
  for (const std::string& uri : uris) {
    std::string text = Gltf(kNode, kTriangles);
    // Swaps the inline data for the uri under test. The message is checked below along with the
    // status, because a file that was merely not found would fail with status 1 as well.
    text.replace(text.find(kTriangle), std::strlen(kTriangle), uri);
    WriteText("model/car.gltf", text);
    const CliResult result = RunCli({"pack", File("model/car.gltf"), "-o", File("out.ar")});
    EXPECT_EQ(result.Status, 1) << uri << ": " << result.Err;
    EXPECT_NE(result.Err.find("is outside the model's folder"), std::string::npos) << uri << ": " << result.Err;
    EXPECT_FALSE(std::filesystem::exists(File("out.ar"))) << uri;
  }
}

// What gltf-transform's operations do to our export, packed onto the van:
// the entries each changes, and whether the van still draws as it did.
enum class Drawn { Same, WithinRounding, Repainted };

// The first argument is the operation and the rest are its options. When Refused is set, Changed
// and Drawing are not looked at, and Reported is searched for on stderr instead of in the report
// on stdout.
struct OptimiserCase {
  std::string Name;
  std::vector<std::string> Arguments;  // after the input and output files
  std::vector<std::string> Changed;
  Drawn Drawing = Drawn::Same;
  std::string Output = "optimised.glb";  // a .gltf keeps its buffer beside it
  std::string Reported = {};             // a part of pack's report, or of its refusal
  bool Refused = false;
  std::vector<std::string> Then = {};    // a second operation, on the first's file
  friend void PrintTo(const OptimiserCase& c, std::ostream* out) { *out << c.Name; }
};

class PackAfterGltfTransformTest : public PackTest, public ::testing::WithParamInterface<OptimiserCase> {};

// The largest difference of any channel of any pixel.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Pictures of different sizes start at 255, the largest difference a channel can have, so they
  // cannot pass as equal or nearly equal. The loop stops at the shorter one. Bytes are widened to
  // int before the subtraction, so 10 - 250 gives -240 and counts as 240.
  int largest = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

TEST_P(PackAfterGltfTransformTest, PacksOntoTheBaseWithTheChangeItMade) {
  const OptimiserCase& c = GetParam();
  const std::filesystem::path program = std::filesystem::path(KARVELO_GLTF_TOOLS_DIR) / "node_modules" / ".bin" / "gltf-transform";
  // A missing tool fails the test and says how to install it; the test is not skipped.
  ASSERT_TRUE(std::filesystem::exists(program))
      << "gltf-transform is missing: run scripts/install-gltf-transform.sh " << KARVELO_GLTF_TOOLS_DIR;
  const std::string van = WriteVan();
  ASSERT_EQ(RunCli({"export", van, "--trailer", "-o", File("van.glb")}).Status, 0);
  // Puts the command together as operation, input, output, options, so the resize row runs resize
  // van.glb optimised.glb --width 8 --height 8. A failed check in here does not end the test by
  // itself, which is why HasFailure is asked after the runs.
  const auto run = [&](const std::vector<std::string>& arguments, const std::string& input) {
    std::string command = ShellQuoted(program.string()) + " " + ShellQuoted(arguments[0]) + " " +
                          ShellQuoted(File(input)) + " " + ShellQuoted(File(c.Output));
    for (size_t i = 1; i < arguments.size(); ++i) command.append(" ").append(ShellQuoted(arguments[i]));
    const ShellResult optimised = RunShell(command);
    EXPECT_EQ(optimised.Status, 0) << optimised.Out << optimised.Err;
  };
  run(c.Arguments, "van.glb");
  // The second operation reads the first one's result and writes it back under the same name, so
  // the pack below sees the outcome of both.
  if (!c.Then.empty()) run(c.Then, c.Output);
  ASSERT_FALSE(HasFailure());
  const CliResult result = RunCli({"pack", File(c.Output), "--base", van, "-o", File("packed.ar")});
  if (c.Refused) {
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find(c.Reported), std::string::npos) << result.Err;
    EXPECT_FALSE(std::filesystem::exists(File("packed.ar")));
    return;
  }
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(ChangedEntries(van, File("packed.ar")), c.Changed) << result.Out;
  EXPECT_NE(result.Out.find(c.Reported), std::string::npos) << result.Out;
  ASSERT_EQ(RunCli({"render", van, "--trailer", "--size", "96x96", "-o", File("a.png")}).Status, 0);
  ASSERT_EQ(RunCli({"render", File("packed.ar"), "--trailer", "--size", "96x96", "-o", File("b.png")}).Status, 0);
  const int difference = LargestDifference(ReadPicture(File("a.png")).Image.Pixels, ReadPicture(File("b.png")).Image.Pixels);
  // The drawing is judged by its largest channel difference: none at all, at most 3 of 255, or
  // something above 0. For repainted pictures no upper limit is set, since how far a resize or a
  // lossy format shifts a colour is not known beforehand.
  switch (c.Drawing) {
    case Drawn::Same:
      EXPECT_EQ(difference, 0);
      break;
    case Drawn::WithinRounding:  // positions rounded to 16 bits or less move an edge by a part of a pixel
      EXPECT_LE(difference, 3);
      break;
    case Drawn::Repainted:
      EXPECT_GT(difference, 0);
      break;
  }
}

// Sorted by bytes, capitals before small letters, because it is compared directly with the list
// ChangedEntries returns. A new picture or object in the demo van has to be put in at its sorted
// place.
const std::vector<std::string> kEveryPicture = {"jpg/van_body_c.jpg",        "texture/trailer_body.tex",
                                                "texture/van_body_a.tex",    "texture/van_body_b-0001.tga",
                                                "texture/van_glass.tga",     "texture/van_tyre.tex"};
// Positions stored anew: every object's geometry and its transform.
const std::vector<std::string> kEveryObject = {
    "geometry/van.pkg",          "geometry/van_BODY.mtx",         "geometry/van_CABIN.mtx",
    "geometry/van_WHL0.mtx",     "geometry/van_WHL1.mtx",         "geometry/van_WHL2.mtx",
    "geometry/van_WHL3.mtx",     "geometry/van_WINDSCREEN.mtx",   "geometry/van_trailer.pkg",
    "geometry/van_trailer_BOX.mtx", "geometry/van_trailer_TWHL0.mtx", "geometry/van_trailer_TWHL1.mtx"};

// An empty list of changes means the operation stores the same model differently, and the pack
// must see through that. The two rows ending in as_gltf repeat meshopt and draco with the buffer
// in a file of its own, beside a text glTF.
INSTANTIATE_TEST_SUITE_P(
    Optimisers, PackAfterGltfTransformTest,
    ::testing::Values(
        OptimiserCase{"weld", {"weld"}, {}},
        OptimiserCase{"dedup", {"dedup"}, {}},
        OptimiserCase{"prune", {"prune"}, {}},
        // Vertices in a new order: the wheels' and so their transforms' entries are written anew.
        OptimiserCase{"reorder", {"reorder"},
                      {"geometry/van.pkg", "geometry/van_WHL0.mtx", "geometry/van_WHL1.mtx", "geometry/van_WHL2.mtx",
                       "geometry/van_WHL3.mtx", "geometry/van_trailer.pkg", "geometry/van_trailer_TWHL0.mtx",
                       "geometry/van_trailer_TWHL1.mtx"}},
        OptimiserCase{"sparse", {"sparse"}, {}},
        OptimiserCase{"unweld", {"unweld"}, {}},
        OptimiserCase{"tangents", {"tangents"}, {}},
        OptimiserCase{"instance", {"instance"}, {}},
        OptimiserCase{"palette", {"palette"}, {}},
        // A load places each model itself: the moved roots are ignored, and said to be.
        OptimiserCase{"center", {"center"}, {}, Drawn::Same, "optimised.glb",
                      "ignored: model \"van\": its root moved"},
        OptimiserCase{"resize", {"resize", "--width", "8", "--height", "8"}, kEveryPicture, Drawn::Repainted},
        OptimiserCase{"webp", {"webp"}, kEveryPicture, Drawn::Repainted, "optimised.glb",
                      "rewritten texture/van_tyre.tex: image \"van_tyre\" repainted"},
        OptimiserCase{"avif", {"avif"}, {}, Drawn::Same, "optimised.glb",
                      "EXT_texture_avif: pictures as AVIF; write them as PNG (gltf-transform png --formats avif)",
                      true},
        // The step the refusal names; AVIF is lossy, so every picture is repainted.
        OptimiserCase{"avif_then_png", {"avif"}, kEveryPicture, Drawn::Repainted, "optimised.glb", {}, false,
                      {"png", "--formats", "avif"}},
        OptimiserCase{"quantize", {"quantize"}, kEveryObject, Drawn::WithinRounding},
        OptimiserCase{"meshopt", {"meshopt"}, kEveryObject, Drawn::WithinRounding},
        OptimiserCase{"draco", {"draco"}, kEveryObject, Drawn::WithinRounding},
        OptimiserCase{"meshopt_as_gltf", {"meshopt"}, kEveryObject, Drawn::WithinRounding, "optimised.gltf"},
        OptimiserCase{"draco_as_gltf", {"draco"}, kEveryObject, Drawn::WithinRounding, "optimised.gltf"}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
