#pragma once
// A glTF file as the pack sees it: models (the scene's root nodes) of
// objects with triangle primitives at their offsets, materials with the
// archive's values where the file kept them, the paintjob variants and the
// pictures with their own bytes. Names are Windows-1252 bytes, as in the
// archive.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "load/TransformStage.h"
#include "model/Pkgfile.h"
#include "model/Uni3d.h"

// The file cannot be packed; the text names the element at fault.
class PackError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

struct PackMaterial {
  std::string Name;         // the shader's: extras "name", else the material's
  std::string TextureName;  // extras "textureName", else Name
  CMaterial Values;         // Colour1 from extras or baseColorFactor; the rest from extras
  int Image = -1;           // the picture of its base colour texture
  bool Kept = false;        // the file kept the archive's values (extras)
};

// A picture's bytes as a part of the buffer they lie in, which the pictures
// of one buffer share: many pictures on one buffer cost its bytes once.
class SharedBytes {
 public:
  SharedBytes() = default;
  // `part` lies inside `*whole`.
  SharedBytes(std::shared_ptr<const std::vector<uint8_t>> whole, std::span<const uint8_t> part)
      : whole_(std::move(whole)), part_(part) {}
  explicit SharedBytes(std::vector<uint8_t> bytes)
      : whole_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))), part_(*whole_) {}

  const uint8_t* begin() const { return part_.data(); }
  const uint8_t* end() const { return part_.data() + part_.size(); }
  const uint8_t* data() const { return part_.data(); }
  size_t size() const { return part_.size(); }
  bool empty() const { return part_.empty(); }
  friend bool operator==(const SharedBytes& a, const SharedBytes& b) { return std::ranges::equal(a, b); }

 private:
  std::shared_ptr<const std::vector<uint8_t>> whole_;
  std::span<const uint8_t> part_;
};

struct PackImage {
  std::string Name;
  std::string MimeType;  // "image/png" or "image/jpeg", from the bytes
  SharedBytes Bytes;
  std::string Entry;  // extras "entry": where it came from, when it came from an archive
  std::optional<uint16_t> TexType = std::nullopt;  // extras "texType": that entry's layout
};

struct PackPrimitive {
  std::vector<CVertex> Vertices;  // in the object's own space
  std::vector<uint32_t> Corners;  // three per triangle
  bool HasNormals = false;
  bool HasTexCoords = false;
  // Per paintjob, the material (-1: none); one entry when there are no variants.
  std::vector<int> Materials;
};

struct PackObject {
  std::string Name;
  Vec3 Offset{0, 0, 0};
  std::optional<CMTX> Transform;  // extras "transform"
  bool Baked = false;             // a rotation or scale went into the vertices
  std::vector<PackPrimitive> Primitives;
};

struct PackModel {
  std::string Name;
  std::vector<PackObject> Objects;
  // Its root's translation, which the objects do not take: where a model
  // lies is the load's to work out.
  std::array<double, 3> RootTranslation{0, 0, 0};
  // The objects the export wrote (its root's extras "objects"); an object
  // among them the file no longer has was deleted. Nothing when the file
  // cannot tell.
  std::optional<std::vector<std::string>> Exported = std::nullopt;
  // The objects the export did not write (unchecked or without faces):
  // their absence from the file is no deletion.
  std::vector<std::string> LeftOut = {};
  // Where a trailer hitches (an empty node's place below the root) and the
  // object whose transform gives that point in the archive.
  std::optional<HitchPoint> Hitch = std::nullopt;
  // A dashboard's parts are placed by its parameter text (Windows-1252),
  // not by their nodes, which the objects therefore do not take.
  bool Dashboard = false;
  std::optional<std::string> Parameters = std::nullopt;
};

struct PackScene {
  std::vector<PackModel> Models;
  std::vector<PackMaterial> Materials;
  int Paintjobs = 1;
  std::vector<PackImage> Images;
};
