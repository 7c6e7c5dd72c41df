#pragma once
// Models as the view shows them, turned into a glTF scene in memory: a
// root node per model (the vehicle, its trailer, the background) whose
// children are its objects, each at its pivot with its vertices around it,
// and an empty node at its hitch point; one welded primitive per run of
// faces with one material, and every paintjob as a variant.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "core/UserInteraction.h"
#include "export/ExportSource.h"
#include "export/GltfBuffer.h"

// A picture of the file, which the writer places in the buffer or beside it.
struct GltfPicture {
  std::string Name;      // the texture's
  std::string MimeType;  // "image/png" or "image/jpeg"
  std::shared_ptr<const std::vector<uint8_t>> Bytes;
};

struct GltfScene {
  // Everything but the buffer, its views and accessors, and where the
  // images' bytes are.
  nlohmann::ordered_json Json;
  GltfBuffer Buffer;
  std::vector<GltfPicture> Pictures;  // one per entry of Json["images"]
};

inline constexpr const char* kNothingToExport = "Nothing to export";
// The extras of a model's hitch node (the object whose transform gives the
// point), of a dashboard's root (its parameter text) and of each root (the
// names of the objects the export wrote, and of those it did not).
inline constexpr const char* kHitch = "hitch";
inline constexpr const char* kParameters = "parameters";
inline constexpr const char* kObjects = "objects";
inline constexpr const char* kLeftOut = "leftOut";

// The meshes the view shows with each source's checks, the models' roots in
// the order given. A mesh without a face to draw gets no node. Faces with a
// corner outside their mesh are left out, and the first such corner of the
// export is reported through `ui` once. Raises KarveloError with
// kNothingToExport when no mesh gets a node, and when a picture cannot be
// encoded.
GltfScene BuildGltfScene(std::span<const ExportSource* const> models, UserInteraction& ui);
GltfScene BuildGltfScene(const ExportSource& model, UserInteraction& ui);
