/*
 * Replaces meshopt-compressed buffer views with plain ones in two passes. The first pass locates
 * each view's stream, checks its shape and adds its decoded size to a running total; the second
 * allocates, decodes and repoints the view. Nothing is allocated for decoded data until each
 * stream has passed, so an oversized claim costs no memory. The streams borrow their bytes from
 * the model's buffers, which is why the list of buffers must not reallocate during the second
 * pass.
 */
#include "pack/MeshoptViews.h"

#include <meshoptimizer.h>
#include <tiny_gltf.h>

#include <string>
#include <vector>

#include "pack/GltfValues.h"
#include "pack/PackScene.h"

namespace {

constexpr const char* kMeshopt = "EXT_meshopt_compression";

// A view's compressed stream and what it decodes to.
struct MeshoptStream {
  size_t View = 0;
  // Borrowed from the data of one of the model's buffers, at the view's byteOffset; not owned.
  const uint8_t* Bytes = nullptr;
  size_t Size = 0;
  size_t Count = 0;
  size_t Stride = 0;
  std::string Mode;
  std::string Filter;
};

std::string ViewText(size_t view) { return "buffer view " + std::to_string(view); }

// The codecs' own preconditions, which they only assert.
void CheckShape(const MeshoptStream& s, const std::string& what) {
  const bool indices = s.Mode == "TRIANGLES" || s.Mode == "INDICES";
  if (s.Mode == "ATTRIBUTES") {
    // A stride of 0 would pass this test, as 0 % 4 is 0; Located refuses it before calling here.
    if (s.Stride % 4 != 0 || s.Stride > 256)
      throw PackError(what + ": a stride of " + std::to_string(s.Stride) +
                      " bytes, where attributes take a multiple of 4 up to 256");
  } else if (indices) {
    if (s.Stride != 2 && s.Stride != 4)
      throw PackError(what + ": indices of " + std::to_string(s.Stride) + " bytes");
    if (s.Mode == "TRIANGLES" && s.Count % 3 != 0)
      throw PackError(what + ": " + std::to_string(s.Count) + " indices are no whole triangles");
  } else {
    throw PackError(what + ": mode \"" + s.Mode + "\" is not one meshoptimizer writes");
  }
  // Located fills in "NONE" when the extension names no filter, so an absent filter and an
  // explicit "NONE" are treated alike.
  const bool filtered = s.Filter != "NONE";
  if (filtered && indices) throw PackError(what + ": a filter on indices");
  // Only these two filters narrow the stride further: 12 is fine for plain attributes but refused
  // with OCTAHEDRAL. EXPONENTIAL takes any stride that passed above.
  if ((s.Filter == "OCTAHEDRAL" && s.Stride != 4 && s.Stride != 8) ||
      (s.Filter == "QUATERNION" && s.Stride != 8))
    throw PackError(what + ": filter " + s.Filter + " with a stride of " +
                    std::to_string(s.Stride));
  if (filtered && s.Filter != "OCTAHEDRAL" && s.Filter != "QUATERNION" && s.Filter != "EXPONENTIAL")
    throw PackError(what + ": filter \"" + s.Filter + "\" is not one meshoptimizer writes");
}

MeshoptStream Located(const tinygltf::Model& gltf, size_t view, const tinygltf::Value& extension) {
  const std::string what = ViewText(view);
  const auto buffer = WholeNumber(extension, "buffer");
  const auto byteLength = WholeNumber(extension, "byteLength");
  const auto byteStride = WholeNumber(extension, "byteStride");
  const auto count = WholeNumber(extension, "count");
  const auto mode = TextValue(extension, "mode");
  // The zero test matters beyond the shape: DecodeMeshoptViews divides by the stride.
  if (!buffer || !byteLength || !byteStride || !count || !mode || *byteStride == 0)
    throw PackError(what + ": its " + kMeshopt +
                    " lacks buffer, byteLength, byteStride, count or mode");
  const uint64_t offset = WholeNumber(extension, "byteOffset").value_or(0);
  if (*buffer >= gltf.buffers.size())
    throw PackError(what + ": compressed in buffer " + std::to_string(*buffer) +
                    ", which does not exist");
  const std::vector<unsigned char>& data = gltf.buffers[*buffer].data;
  // Compared by subtraction, since offset plus length could wrap. With 100 bytes of data and
  // offset 10, a length of 95 is refused because only 90 remain.
  if (offset > data.size() || *byteLength > data.size() - offset)
    throw PackError(what + ": its compressed bytes reach past buffer " + std::to_string(*buffer));
  MeshoptStream s{view,
                  data.data() + offset,
                  static_cast<size_t>(*byteLength),
                  static_cast<size_t>(*count),
                  static_cast<size_t>(*byteStride),
                  *mode,
                  TextValue(extension, "filter").value_or("NONE")};
  CheckShape(s, what);
  return s;
}

// Fills `out` (Count * Stride bytes); false when the stream does not hold it.
bool Decode(const MeshoptStream& s, std::vector<uint8_t>& out) {
  int failed = 0;
  // CheckShape has left only three modes, so the last branch is INDICES. The decoders return
  // nonzero for a stream they cannot decode.
  if (s.Mode == "ATTRIBUTES")
    failed = meshopt_decodeVertexBuffer(out.data(), s.Count, s.Stride, s.Bytes, s.Size);
  else if (s.Mode == "TRIANGLES")
    failed = meshopt_decodeIndexBuffer(out.data(), s.Count, s.Stride, s.Bytes, s.Size);
  else
    failed = meshopt_decodeIndexSequence(out.data(), s.Count, s.Stride, s.Bytes, s.Size);
  if (failed != 0) return false;
  // Filters rewrite the decoded elements in place, so they must run after the codec; at most one
  // of them matches.
  if (s.Filter == "OCTAHEDRAL") meshopt_decodeFilterOct(out.data(), s.Count, s.Stride);
  if (s.Filter == "QUATERNION") meshopt_decodeFilterQuat(out.data(), s.Count, s.Stride);
  if (s.Filter == "EXPONENTIAL") meshopt_decodeFilterExp(out.data(), s.Count, s.Stride);
  return true;
}

}  // namespace

void DecodeMeshoptViews(tinygltf::Model& gltf, uint64_t mostBytes) {
  std::vector<MeshoptStream> streams;
  uint64_t total = 0;
  for (size_t v = 0; v < gltf.bufferViews.size(); ++v) {
    const auto found = gltf.bufferViews[v].extensions.find(kMeshopt);
    if (found == gltf.bufferViews[v].extensions.end()) continue;
    const MeshoptStream& s = streams.emplace_back(Located(gltf, v, found->second));
    // Division keeps Count * Stride from overflowing, and total never exceeds mostBytes, so the
    // subtraction cannot wrap. With a limit of 1000, 600 used and stride 16, 400 / 16 allows 25
    // elements; 26 are refused.
    if (s.Count > (mostBytes - total) / s.Stride)
      throw PackError(ViewText(v) + ": with it the compressed views decode to more than " +
                      std::to_string(mostBytes) + " bytes");
    total += s.Count * s.Stride;
  }
  // The streams point into the buffers' data, which stays where it is as
  // long as the list of buffers does not move it.
  gltf.buffers.reserve(gltf.buffers.size() + streams.size());
  for (const MeshoptStream& s : streams) {
    tinygltf::Buffer& decoded = gltf.buffers.emplace_back();
    decoded.data.resize(s.Count * s.Stride);
    if (!Decode(s, decoded.data))
      throw PackError(ViewText(s.View) + ": its compressed bytes do not hold " +
                      std::to_string(s.Count) + " elements of " + std::to_string(s.Stride) +
                      " bytes");
    tinygltf::BufferView& view = gltf.bufferViews[s.View];
    // The buffer just added is the last one, and it holds this view's data alone, hence offset 0.
    view.buffer = static_cast<int>(gltf.buffers.size() - 1);
    view.byteOffset = 0;
    view.byteLength = decoded.data.size();
    // Zero means tightly packed, which is how decoded indices lie.
    view.byteStride = s.Mode == "ATTRIBUTES" ? s.Stride : 0;
  }
}
