#include "cli/FitCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "model/ViewRules.h"

namespace {

constexpr float kHalfFieldOfView = static_cast<float>(kFieldOfView / 2 * std::numbers::pi / 180);
constexpr float kFill = 0.95f;  // leaves a border of a few pixels
// Kept a little inside the depths the view draws.
constexpr float kNearest = static_cast<float>(2 * kNearestDepth);
constexpr float kFarthest = static_cast<float>(kFarthestDepth - 10);

// The camera's turn about one axis, as the drawing applies it.
Vec3 Rotate(const Vec3& p, float degrees, int axis) {
  CTransformation turn;
  turn.Angle = degrees;
  turn.Axis = axis;
  return PlacePoint(turn, p);
}

std::vector<Vec3> VisiblePoints(const C3DModel& model, const MeshFlags& visible) {
  std::vector<Vec3> points;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsMeshShown(&visible, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    for (const CVertex& vertex : mesh.Vertices)
      points.push_back(PlacePoint(mesh.Transformation, vertex.Position));
  }
  return points;
}

struct Frame {
  float ShiftX = 0, ShiftY = 0;  // sideways, to centre the picture
  float Distance = 0;            // along the line of sight
  float NearestZ = 0, FarthestZ = 0;
};

// Along one side of the picture a point (u, z) is in view when
// |u + shift| <= tan * (distance - z). That holds for every point exactly when
// tan * distance - shift >= A and tan * distance + shift >= B, with A the
// largest u + tan * z and B the largest -u + tan * z; the nearest distance
// for the side is (A + B) / (2 tan).
struct SideBounds {
  float A, B;
};

SideBounds BoundsOf(const std::vector<Vec3>& points, size_t side, float tan) {
  SideBounds bounds{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vec3& p : points) {
    bounds.A = std::max(bounds.A, p[side] + tan * p[2]);
    bounds.B = std::max(bounds.B, -p[side] + tan * p[2]);
  }
  return bounds;
}

// The shift, among those that keep every point in view at this distance,
// that puts the picture's two edges equally far from the centre. Each edge
// moves monotonically with the shift, so bisection finds it.
float CentredShift(const std::vector<Vec3>& points, size_t side, float distance, float tan,
                   const SideBounds& bounds) {
  float low = bounds.B - tan * distance;
  float high = tan * distance - bounds.A;
  for (int step = 0; step < 30 && low < high; ++step) {
    const float shift = (low + high) / 2;
    float first = std::numeric_limits<float>::max(), last = -first;
    for (const Vec3& p : points) {
      const float slope = (p[side] + shift) / std::max(distance - p[2], 1e-6f);
      first = std::min(first, slope);
      last = std::max(last, slope);
    }
    (first + last > 0 ? high : low) = shift;
  }
  return (low + high) / 2;
}

Frame FrameOf(const std::vector<Vec3>& points, float tanX, float tanY) {
  Frame frame;
  frame.NearestZ = -std::numeric_limits<float>::max();
  frame.FarthestZ = std::numeric_limits<float>::max();
  for (const Vec3& p : points) {
    frame.NearestZ = std::max(frame.NearestZ, p[2]);
    frame.FarthestZ = std::min(frame.FarthestZ, p[2]);
  }
  const SideBounds x = BoundsOf(points, 0, tanX);
  const SideBounds y = BoundsOf(points, 1, tanY);
  frame.Distance = std::max((x.A + x.B) / (2 * tanX), (y.A + y.B) / (2 * tanY));
  frame.ShiftX = CentredShift(points, 0, frame.Distance, tanX, x);
  frame.ShiftY = CentredShift(points, 1, frame.Distance, tanY, y);
  return frame;
}

}  // namespace

void FitCamera(CCamera& camera, const C3DModel& model, const MeshFlags& visible,
               int width, int height) {
  const std::optional<Box> box = PlacedBounds(model, &visible);
  if (!box) return;
  std::vector<Vec3> points = VisiblePoints(model, visible);
  const Vec3 centre = {(box->Low[0] + box->High[0]) / 2, (box->Low[1] + box->High[1]) / 2,
                       (box->Low[2] + box->High[2]) / 2};
  // Into view space: about the box centre, turned as the camera turns.
  for (Vec3& p : points) {
    p = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    p = Rotate(Rotate(Rotate(p, camera.RotZ, kAxisZ), camera.RotY, kAxisY), camera.RotX, kAxisX);
  }

  const float tanY = std::tan(kHalfFieldOfView) * kFill;
  const float aspect =
      static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  const Frame frame = FrameOf(points, tanY * aspect, tanY);

  float scale = 1.0f;
  if (frame.Distance - frame.FarthestZ > kFarthest) {
    scale = kFarthest / (frame.Distance - frame.FarthestZ);
  } else if (frame.Distance - frame.NearestZ > 0.0f && frame.Distance - frame.NearestZ < kNearest) {
    scale = std::min(kNearest / (frame.Distance - frame.NearestZ),
                     kFarthest / (frame.Distance - frame.FarthestZ));
  }
  camera.CamScale = scale;
  camera.CamX = frame.ShiftX * scale;
  camera.CamY = frame.ShiftY * scale;
  camera.CamZ = -frame.Distance * scale;
  camera.AxisX = -centre[0];
  camera.AxisY = -centre[1];
  camera.AxisZ = -centre[2];
}
