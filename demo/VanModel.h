#pragma once
// The bundled demo vehicle: a boxy van with a trailer, built from simple
// solids and placed by transform entries, with three paintjobs, textures in
// every format the viewer reads, and a dashboard model.

#include <string>
#include <vector>

#include "demo/ZipWriter.h"

std::vector<ZipEntrySpec> DemoVanEntries();

// Files of the textures directory that comes with the demo: day and night
// ("_ni") pictures under the names a textures directory uses.
std::vector<std::pair<std::string, std::vector<uint8_t>>> DemoTextureDirectoryFiles();
