#pragma once
// Buffer views compressed with meshoptimizer's codecs: each is decoded into
// a buffer of its own, to which the view then points, so that accessors
// read it as any other. The decoded size (count times stride) comes from the
// view's extension and is checked against `mostBytes`, all views together,
// before any is decoded; a stream that holds less than it claims, a mode,
// filter or stride the codecs do not take, or compressed bytes outside their
// buffer are refused with PackError naming the view.

#include <cstdint>

namespace tinygltf {
class Model;
}

void DecodeMeshoptViews(tinygltf::Model& gltf, uint64_t mostBytes);
