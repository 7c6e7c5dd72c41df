#pragma once
// How the view shows a model: where each mesh goes, which meshes are drawn
// and what a face's material looks like. The drawing, the export, the
// framing of a picture and the information about an archive all ask here,
// so that what they show cannot drift apart.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/Uni3d.h"
#include "textures/Image.h"

// One byte flag per mesh, as the object list holds them.
using MeshFlags = std::vector<uint8_t>;

// A mesh is drawn unless its flag says otherwise; meshes past the end of the
// list, and all meshes without a list, are drawn.
bool IsMeshShown(const MeshFlags* visible, int mesh);
// A mesh is highlighted only when its flag says so.
bool IsMeshSelected(const MeshFlags* selected, int mesh);

// A 4 x 4 matrix as the GL takes it: column after column.
using Matrix4 = std::array<float, 16>;

// The parts of a placement as glTF and other scene formats take them:
// translation * rotation * scale.
struct PlacementParts {
  Vec3 Translation{0, 0, 0};
  std::array<double, 4> Rotation{0, 0, 0, 1};  // unit quaternion x, y, z, w
  std::array<double, 3> Scale{1, 1, 1};
};

// A mesh's placement: scaled horizontally, then uniformly, turned about its
// axis (an axis outside 1..3 does not turn), then moved.
PlacementParts PlacementPartsOf(const CTransformation& t);
Matrix4 PlacementMatrix(const CTransformation& t);
// Where the placement puts a point of the mesh.
Vec3 PlacePoint(const CTransformation& t, const Vec3& point);

struct Box {
  Vec3 Low;
  Vec3 High;
};

// The box around the points, or nothing when there are none.
std::optional<Box> BoundsOf(std::span<const CVertex> vertices);
// The box around the shown meshes' vertices at their placements.
std::optional<Box> PlacedBounds(const C3DModel& model, const MeshFlags* visible);

// A picture the view can show: a size and every pixel of it.
bool PictureUsable(const CImage& picture);

// What faces of one material show: a colour and maybe a picture.
struct MaterialLook {
  Colour4 Colour{1, 1, 1, 1};
  const CImage* Picture = nullptr;
};

// Per material index, the picture shown on its faces, if any.
using MaterialPictures = std::vector<std::optional<CImage>>;

// Whether faces of this index show one of the model's materials: -1 means
// none, and an index past the materials shows none either.
bool HasMaterial(const C3DModel& model, int material);

// A face of a material of the model shows that material's drawing colour and
// its usable picture; any other index (-1 for none, or past the materials)
// is plain white without a picture.
MaterialLook ResolveMaterial(const C3DModel& model, int material, const MaterialPictures& pictures);
