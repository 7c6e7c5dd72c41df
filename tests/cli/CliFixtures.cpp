#include "CliFixtures.h"

#include "PythonZip.h"
#include "VehicleFixtures.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"

std::string CliTest::WriteVan(const std::string& name) {
  WriteZipFile(File(name), DemoVanEntries());
  std::filesystem::create_directories(dir.Path() / "textures");
  for (const auto& [file, bytes] : DemoTextureDirectoryFiles())
    WriteBytesFile((dir.Path() / "textures" / file).string(), bytes);
  return File(name);
}

std::string CliTest::WriteTwoModels(const std::string& name) {
  WriteZipFile(File(name), {{"geometry/alpha.pkg", QuadPkg({"A_H"}, {"alpha"})},
                            {"geometry/beta.pkg", QuadPkg({"B1_H", "B2_H"}, {"beta"})}});
  return File(name);
}

const std::vector<BadFile> kBadFiles = {
    {"directory.ar", "Cannot open file"},
    {"missing.ar", "Cannot open file"},
    {"empty.ar", "No PKG in archive"},
    {"text.ar", "No PKG in archive"},
    {"truncated.ar", "No PKG in archive"},
    {"dave.ar", "This file cannot be opened"},
    {"lzma.ar", "geometry/van.pkg: compression method 14 (LZMA) is not supported"},
    {"many.ar", "No PKG in archive"}};

void WriteBadFile(const TempDir& files, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string path = files.File(name);
  const std::vector<uint8_t> van = WriteZip(DemoVanEntries());
  if (name == "directory.ar") fs::create_directories(path);
  if (name == "empty.ar") WriteBytesFile(path, {});
  if (name == "text.ar") WriteBytesFile(path, BytesOf("Not a ZIP archive at all.\n"));
  if (name == "truncated.ar") WriteBytesFile(path, {van.begin(), van.begin() + 3000});
  if (name == "dave.ar") {
    std::vector<uint8_t> refused = BytesOf("DAVE");
    refused.insert(refused.end(), van.begin(), van.end());
    WriteBytesFile(path, refused);
  }
  if (name == "lzma.ar") {
    WriteZipFile(path + ".stored", {{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
    EXPECT_TRUE(RepackWithZipfile(path + ".stored", path, "ZIP_LZMA"));
    fs::remove(path + ".stored");
  }
  if (name == "many.ar") {
    std::vector<ZipEntrySpec> many;
    for (int i = 0; i < 100000; ++i) many.push_back({"entries/" + std::to_string(i), {}, false});
    WriteZipFile(path, many);
  }
}
