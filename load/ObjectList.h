#pragma once
// Which objects the object list starts with checked, and so draws.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Text.h"
#include "model/Uni3d.h"

// Lamps, mirrors, sirens and the hitch start hidden; the user switches them
// on. A plain substring test on the lower-cased name.
inline bool IsCheckedInitially(const std::string& meshName) {
  const std::string name = AsciiLower(meshName);
  for (const char* part : {"light", "_l", "_m", "_vl", "brn", "srn", "hitch"})
    if (Contains(name, part)) return false;
  return true;
}

// One flag per mesh, 1 where the object list starts checked.
inline std::vector<uint8_t> InitialChecks(const C3DModel& model) {
  std::vector<uint8_t> checks;
  for (const CMesh& mesh : model.Meshes) checks.push_back(IsCheckedInitially(mesh.Name));
  return checks;
}
