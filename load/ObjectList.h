#pragma once
// Which objects the object list starts with checked, and so draws.

#include <string>

#include "core/Text.h"

// Lamps, mirrors, sirens and the hitch start hidden; the user switches them
// on. A plain substring test on the lower-cased name.
inline bool IsCheckedInitially(const std::string& meshName) {
  const std::string name = AsciiLower(meshName);
  for (const char* part : {"light", "_l", "_m", "_vl", "brn", "srn", "hitch"})
    if (Contains(name, part)) return false;
  return true;
}
