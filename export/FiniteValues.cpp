/*
 * Keeps numbers that are not finite out of an export at two stages: faces are filtered from the
 * mesh data, and the finished JSON is searched depth first, with the path to the first bad number
 * going into the error raised.
 */
#include "export/FiniteValues.h"

#include <cmath>
#include <vector>

#include "core/Errors.h"

namespace {

// The normal is not looked at, so a bad one does not cost the face.
bool Finite(const CVertex& vertex) {
  return AllFinite(vertex.Position) && AllFinite(vertex.TexCoord);
}

// The path of the first number that is not finite below `json`, or empty.
std::string NotFinite(const nlohmann::ordered_json& json, const std::string& path) {
  // Only floating-point values can be infinite or NaN; integers pass without a check.
  if (json.is_number_float()) return std::isfinite(json.get<double>()) ? "" : path;
  if (json.is_array()) {
    for (size_t i = 0; i < json.size(); ++i)
      if (std::string found = NotFinite(json[i], path + "/" + std::to_string(i)); !found.empty())
        return found;
  } else if (json.is_object()) {
    for (const auto& [key, value] : json.items())
      if (std::string found = NotFinite(value, path + "/" + key); !found.empty()) return found;
  }
  return "";
}

}  // namespace

bool KeepFiniteFaces(std::span<const CVertex> vertices, CMeshFaces& faces) {
  std::vector<uint32_t> corners;
  std::vector<CFaceRun> runs;
  for (const CFaceRun& run : faces.Runs) {
    // Runs are renumbered against the new corner list: if the first run keeps 6 of its 9 corners,
    // the next starts at 6.
    CFaceRun kept{run.Material, static_cast<uint32_t>(corners.size()), 0};
    // Only whole triangles are visited: a run of 7 corners gives two faces and its last corner is
    // not copied.
    for (uint32_t face = run.FirstCorner; face + 2 < run.FirstCorner + run.CornerCount; face += 3) {
      const uint32_t* corner = &faces.Corners[face];
      if (!Finite(vertices[corner[0]]) || !Finite(vertices[corner[1]]) ||
          !Finite(vertices[corner[2]]))
        continue;
      corners.insert(corners.end(), corner, corner + 3);
      kept.CornerCount += 3;
    }
    if (kept.CornerCount > 0) runs.push_back(kept);
  }
  // Compared by size, so corners that no run covers count as dropped too.
  const bool dropped = corners.size() != faces.Corners.size();
  faces.Corners = std::move(corners);
  faces.Runs = std::move(runs);
  return dropped;
}

std::string NotFiniteFacesMessage(const std::string& meshName) {
  return "Faces of \"" + meshName + "\" with a corner that is not a finite number are left out";
}

void RequireFiniteNumbers(const nlohmann::ordered_json& json) {
  const std::string found = NotFinite(json, "");
  // Each step of the path adds a slash in front, so the first character is cut off.
  if (!found.empty())
    throw KarveloError("Cannot export: " + found.substr(1) + " is not a finite number");
}
