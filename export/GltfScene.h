#pragma once
// A model as the view shows it, turned into a glTF scene in memory: one node
// per mesh with its placement, one primitive per run of faces with one
// material, one material per model material the faces use.

#include <tiny_gltf.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/UserInteraction.h"
#include "model/Uni3d.h"
#include "model/ViewRules.h"

struct GltfScene {
  // Geometry in buffer 0; the images carry no data yet.
  tinygltf::Model Model;
  // The PNG bytes of each entry of Model.images, which the writer places in
  // the buffer or in files.
  std::vector<std::vector<uint8_t>> Pictures;
};

// The meshes the view shows with `exported` as the object list's checks,
// with the materials as the view resolves them. A mesh without a face to draw
// gets no node. Faces with a corner outside their mesh are left out, and the
// first such corner of the export is reported through `ui` once. Raises
// KarveloError when a picture cannot be encoded.
GltfScene BuildGltfScene(const C3DModel& model, const MeshFlags& exported,
                         const MaterialPictures& pictures, UserInteraction& ui);
