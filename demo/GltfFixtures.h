#pragma once
// glTF files for the pack's tests, and files as a hostile sender writes them,
// at any size: the tests make them small, bench/hostile_gltf_bench.sh large.
// Each file is returned as its bytes, a .glb unless the name says .gltf.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::json;

std::string Base64(const std::vector<uint8_t>& bytes);

// A .gltf with one triangle mesh inline (positions (x,0,0), (0,1,0), (0,0,1),
// normals (1,0,0), indices 0 1 2), to which a test adds nodes, materials and
// the rest.
Json TriangleGltf(float x = 1);
// Its buffer: the positions, the normals and the indices (and two bytes more).
std::vector<uint8_t> TriangleBuffer(float x = 1);
std::vector<uint8_t> TextBytes(const Json& file);
// A .glb of the JSON text and, unless empty, the binary chunk.
std::vector<uint8_t> GlbBytes(std::string json, const std::vector<uint8_t>& bin);
// `file` as a .glb whose binary chunk, `bin`, becomes buffer 0; the file's
// own buffers (and the views on them) move one place up.
std::vector<uint8_t> GlbWithBin(Json file, const std::vector<uint8_t>& bin);

// A chain of `nodes` nodes, each the parent of the next, the last the
// triangle "BODY_H".
std::vector<uint8_t> NodeChainGlb(size_t nodes);
// A .gltf whose root's "extras" are arrays nested `depth` deep.
std::string DeepExtrasGltf(size_t depth);
// `roots` root nodes, each an object drawing one mesh of `vertices` vertices
// (loose triangles).
std::vector<uint8_t> SharedMeshRootsGlb(size_t roots, size_t vertices);
// `images` JPEG images on one buffer view of `viewBytes` bytes (a header that
// claims 16 x 16 pixels, then zeros); with `materials`, a material of its own
// name for each.
std::vector<uint8_t> ImagesOnOneViewGlb(size_t images, size_t viewBytes, bool materials);
// A triangle whose `materials` materials all show the picture `picture` (PNG
// or JPEG bytes), under texture names of their own or, with `sameTexture`,
// all under "paint"; the picture keeps the archive entry `entry` when one
// is given.
std::vector<uint8_t> PictureMaterialsGlb(const std::vector<uint8_t>& picture, size_t materials,
                                         bool sameTexture, const std::string& entry = "");
// The signature and header of a PNG of that size, and no pixels.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height);
// A PNG of one colour.
std::vector<uint8_t> FlatPng(uint32_t width, uint32_t height);
