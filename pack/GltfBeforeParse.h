#pragma once
// What tinygltf would get wrong, settled in a glTF file's JSON before it
// parses the file:
// - in a .glb, each buffer without a file of its own is filled with a copy
//   of the binary chunk: their lengths together are held to a budget, so
//   that a small file of many such buffers cannot multiply its chunk;
// - in a .gltf, a buffer without a file is refused, and meshopt's fallback
//   buffers have none: these, which hold nothing the pack reads, are given
//   four bytes of their own, in either kind of file;
// - a primitive whose indices have no buffer view is refused, and those of
//   a Draco-compressed primitive have none: they are given the view of the
//   primitive's compressed stream, and the decoding replaces every accessor
//   of the primitive before any is read.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file (.glb or .gltf) rewritten, when indices or buffers needed a change;
// nothing when it needs no change or its JSON does not parse (tinygltf then
// says why). Raises PackError when the copies would take more than
// `mostCopied` bytes.
std::optional<std::vector<uint8_t>> PreparedForParsing(std::span<const uint8_t> file,
                                                       uint64_t mostCopied);
