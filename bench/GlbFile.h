#pragma once
// Binary glTF 2.0 of a textured model, for comparing with general viewers.

#include <cstdint>
#include <string>
#include <vector>

#include "demo/Shapes.h"

// One mesh with a primitive per strip (its triangles as listed, indices
// 16-bit), all with one material whose base colour is the JPEG. Throws
// std::runtime_error when the file cannot be written.
void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<uint8_t>& jpeg);

// The same with a material per JPEG: strip i takes jpegs[pictureOfStrip[i]].
void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<std::vector<uint8_t>>& jpegs,
                      const std::vector<size_t>& pictureOfStrip);
