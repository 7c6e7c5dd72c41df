#pragma once
// A packed scene onto the archive it was exported from: only what the glTF
// file changed gets new bytes. The base is loaded and exported in memory as
// the export command would write it; an object, transform or picture of the
// file equal to that export keeps the base's entry or block as it is.

#include <string>

#include "pack/PackBuild.h"

// The entries that replace or join the base's, with the report of what
// changed and what was ignored. What the file cannot tell of an object (its
// transform, when the extras were dropped) is taken from the base. Raises
// PackError when the base cannot be loaded, and as BuildArchiveFiles does
// for what a load under `limits` would refuse.
PackedFiles BuildOntoBase(PackScene scene, const std::string& basePath, const LoadLimits& limits = {});
