#pragma once
// A glTF file packed into a new vehicle archive held in memory, so that the
// window shows an edit before it is packed onto its archive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Raises PackError as the pack does.
std::shared_ptr<const std::vector<uint8_t>> PackedPreview(const std::string& gltfPath);
