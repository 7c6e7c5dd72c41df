#include "pack/BasePack.h"

PackedFiles BuildOntoBase(const PackScene& scene, const std::string&) { return BuildArchiveFiles(scene); }
