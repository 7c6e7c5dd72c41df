#include "export/WeldedMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::optional<Vec3> Unit(const Vec3& v) {
  const double length = std::sqrt(double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2]);
  // Written as a negation so that a NaN length is refused along with a zero one.
  if (!(length > 1e-20) || !std::isfinite(length)) return std::nullopt;
  return Vec3{static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
              static_cast<float>(v[2] / length)};
}

// Open addressing over the welded vertices, compared bit for bit.
class VertexTable {
 public:
  explicit VertexTable(size_t expected) : slots_(std::bit_ceil(expected * 2 + 16), kNone) {}

  // The index of an equal vertex already in `vertices`, or the new one's.
  uint32_t Find(std::vector<CVertex>& vertices, const CVertex& vertex) {
    // The slot count is a power of two, so the mask wraps the probe; at least half the slots stay
    // empty, which ends the search for a new vertex.
    const size_t mask = slots_.size() - 1;
    for (size_t at = Hash(vertex) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kNone) {
        slots_[at] = static_cast<uint32_t>(vertices.size());
        vertices.push_back(vertex);
        if (vertices.size() * 2 > slots_.size()) Grow(vertices);
        return static_cast<uint32_t>(vertices.size() - 1);
      }
      if (std::memcmp(&vertices[slots_[at]], &vertex, sizeof(CVertex)) == 0) return slots_[at];
    }
  }

 private:
  static size_t Hash(const CVertex& vertex) {
    uint32_t words[8];
    std::memcpy(words, &vertex, sizeof(words));
    uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (const uint32_t word : words) hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(hash ^ (hash >> 29));
  }

  void Grow(const std::vector<CVertex>& vertices) {
    slots_.assign(slots_.size() * 2, kNone);
    const size_t mask = slots_.size() - 1;
    for (uint32_t i = 0; i < vertices.size(); ++i) {
      size_t at = Hash(vertices[i]) & mask;
      while (slots_[at] != kNone) at = (at + 1) & mask;
      slots_[at] = i;
    }
  }

  std::vector<uint32_t> slots_;
};

// The number that the load's two additions take to `placed`: they are
// undone in reverse order and, where rounding left that a float step or two
// off, the nearest float that lands on it is taken. Taking off their sum at
// once would move one coordinate in ten, a pixel at an edge after a pack.
float Unmoved(float placed, float offset, float shift) {
  const float guess = (placed - shift) - offset;
  const auto lands = [&](float x) { return (x + offset) + shift == placed; };
  float up = guess, down = guess;
  for (int step = 0; step < 4; ++step) {
    if (lands(up)) return up;
    if (lands(down)) return down;
    up = std::nextafter(up, std::numeric_limits<float>::infinity());
    down = std::nextafter(down, -std::numeric_limits<float>::infinity());
  }
  return guess;
}

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  return Unit(Cross(b - a, c - a)).value_or(Vec3{0, 1, 0});
}

}  // namespace

WeldedPrimitive MeshWelder::Weld(std::span<const uint32_t> corners, const MeshPivot& pivot) {
  WeldedPrimitive out;
  out.Indices.resize(corners.size());
  welded_.resize(vertices_.size(), kNone);
  VertexTable table(std::min(corners.size(), vertices_.size()));
  for (size_t face = 0; face + 2 < corners.size(); face += 3) {
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t index = corners[face + k];
      // A corner that keeps its own normal is the same for every face it is in.
      uint32_t& known = welded_[index];
      if (known != kNone) {
        out.Indices[face + k] = known;
        continue;
      }
      const CVertex& source = vertices_[index];
      CVertex vertex = source;
      for (size_t axis = 0; axis < 3; ++axis)
        vertex.Position[axis] = Unmoved(source.Position[axis], pivot.Offset[axis], pivot.Shift[axis]);
      const std::optional<Vec3> own = Unit(source.Normal);
      vertex.Normal = own ? *own
                          : FaceNormal(vertices_[corners[face]].Position,
                                       vertices_[corners[face + 1]].Position,
                                       vertices_[corners[face + 2]].Position);
      const uint32_t at = table.Find(out.Vertices, vertex);
      if (own) known = at;
      out.Indices[face + k] = at;
    }
  }
  // Ready for the next run.
  for (const uint32_t index : corners) welded_[index] = kNone;
  return out;
}
