#pragma once
// Primitives compressed with Draco: each stream is decoded, and its indices
// and the attributes the pack reads (POSITION, NORMAL, TEXCOORD_0) go into
// buffers of their own, to which the primitive's accessors then point as
// floats and 32-bit indices. The faces a stream claims in its header are
// compared with its indices accessor, and all streams' faces and vertices
// with the load's limits, before any stream is decoded; a stream that
// decodes to other counts than its accessors give, lacks an attribute they
// name or holds it with other components is refused with PackError naming
// the primitive.

#include "core/LoadLimits.h"

namespace tinygltf {
class Model;
}

void DecodeDracoPrimitives(tinygltf::Model& gltf, const LoadLimits& limits);
