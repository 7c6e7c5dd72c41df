#pragma once
// Writes a vehicle archive, its new entries deflated, through
// archive/ZipOutput.h: a failed write leaves the old file untouched.

#include <cstdint>
#include <string>
#include <vector>

#include "pack/PackBuild.h"

// The entries in their order. With a base archive, its entries come first,
// in its order, copied with their compressed bytes, method and CRC, except
// that an entry of `entries` with the same name (case ignored) takes its
// place, or removes it when marked so; the other entries follow. The base must not be `path`. Raises
// KarveloError when an archive cannot be read or written.
void WritePackedArchive(const std::string& path, const std::vector<PackEntry>& entries,
                        const std::string& basePath = "");

// A new archive of the entries, in memory.
std::vector<uint8_t> PackedArchiveBytes(const std::vector<PackEntry>& entries);
