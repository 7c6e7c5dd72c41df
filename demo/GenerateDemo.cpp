// Writes the demo vehicle: karvelo-demo OUTPUT.ar TEXTURES_DIRECTORY
#include <cstdio>
#include <exception>
#include <filesystem>

#include "demo/VanModel.h"

// Writes the archive first and the textures after it, so a failure in the second step leaves the
// archive behind. Returns 2 for wrong usage and 1 for an exception.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.ar TEXTURES_DIRECTORY\n", argv[0]);
    return 2;
  }
  try {
    WriteZipFile(argv[1], DemoVanEntries());
    const std::filesystem::path directory = argv[2];
    // Makes missing parents too, and accepts a directory that exists.
    std::filesystem::create_directories(directory);
    for (const auto& [name, bytes] : DemoTextureDirectoryFiles())
      WriteBytesFile((directory / name).string(), bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
