#pragma once
// Every name the export writes (objects, materials, pictures, the files
// beside a .gltf) passes through here, so that how the archive's names
// become text is decided in one place: names inside geometry are
// Windows-1252 bytes, and glTF is UTF-8.

#include <string>

#include "core/NameText.h"

inline std::string ExportedName(const std::string& name) { return PkgNameText(name); }
