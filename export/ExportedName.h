#pragma once
// Every name the export writes (objects, materials, pictures, the files
// beside a .gltf) passes through here, so that how the archive's names
// become text is decided in one place.

#include <string>

inline std::string ExportedName(const std::string& name) { return name; }
