#pragma once
// glTF 2.0 export of what the view shows: the checked meshes at their
// pivots, with the pictures of every paintjob.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/UserInteraction.h"
#include "export/ExportSource.h"
#include "export/GltfScene.h"

enum class GltfFormat {
  Binary,  // .glb: one file
  Json,    // .gltf: the buffer and the pictures in files beside it
};

// By the extension, in any letter case; nothing for others.
std::optional<GltfFormat> GltfFormatOf(const std::string& path);
// The same, raising KarveloError with the reason for other extensions.
GltfFormat RequireGltfFormat(const std::string& path);

// Every file an export of the scene to `path` writes: the file itself and,
// for a .gltf, in the same folder, its buffer NAME.bin, where NAME is the
// file's name without the extension, and its pictures, each named after its
// texture with ".png" or ".jpg" (a number added where two would meet). In
// these names every character other than letters, digits and "-._~" is "_",
// and a name longer than the folder's file system takes is cut before its
// extension. Raises as RequireGltfFormat.
std::vector<std::string> GltfFilesOf(const std::string& path, const GltfScene& scene);

// Writes the scene in the format the extension of `path` names, replacing
// existing files, and links in their place rather than what they point at.
// Every file is written under a temporary name first and moved in place
// once all are written: a write that fails leaves the folder as it was.
// Raises KarveloError with the reason when the extension is neither, or
// when a file cannot be written.
void WriteGltf(const std::string& path, GltfScene& scene);

// The scene as the bytes of the .glb WriteGltf writes. Raises KarveloError
// when they would pass the 4 GB a .glb holds.
std::vector<uint8_t> GlbBytes(GltfScene& scene);

// BuildGltfScene, then WriteGltf.
void ExportGltf(const std::string& path, std::span<const ExportSource* const> models,
                UserInteraction& ui);
void ExportGltf(const std::string& path, const ExportSource& model, UserInteraction& ui);
