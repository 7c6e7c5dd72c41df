#pragma once
// glTF 2.0 export of what the view shows: the checked meshes at their
// placements, with the pictures the view resolved for their materials.

#include <optional>
#include <string>
#include <vector>

#include "core/UserInteraction.h"
#include "export/GltfScene.h"
#include "model/Uni3d.h"

enum class GltfFormat {
  Binary,  // .glb: one file
  Json,    // .gltf: the buffer and the pictures in files beside it
};

// By the extension, in any letter case; nothing for others.
std::optional<GltfFormat> GltfFormatOf(const std::string& path);

// Writes the scene of BuildGltfScene in the format the extension of `path`
// names. A .gltf's buffer goes to NAME.bin and its pictures to NAME_N.png in
// the same folder, N counting from 0, where NAME is the file's name without
// the extension and with every character other than letters, digits and
// "-._~" made "_". Existing files are replaced. Raises
// KarveloError with the reason when the extension is neither, or when a file
// cannot be written.
void ExportGltf(const std::string& path, const C3DModel& model, const MeshFlags& exported,
                const MaterialPictures& pictures,
                UserInteraction& ui);
