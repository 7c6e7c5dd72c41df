#pragma once
// Decoding the pictures of a texture stage on worker threads, one per usable
// core, while the calling thread takes them in material order. Workers never talk
// to the person: what a decoder reports is kept with its picture and shown
// by the calling thread when the picture's turn comes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/LoadLimits.h"
#include "core/MemoryStream.h"
#include "textures/Image.h"

// The entry found for one material: its name (empty when no candidate held
// data), its bytes and the decoder they need (an ImageKind).
struct FoundTexture {
  std::string Entry;
  StreamPtr Stream;
  int Kind = 0;
};

// What a load does with its pictures: decodes them for a view, or only
// checks that they read and their size, for a report on the archive.
enum class PictureWork { Decode, Check };

// One material's texture, ready for the store.
struct DecodedTexture {
  std::string Entry;                  // as found; empty when nothing was found
  std::optional<CImage> Image;        // nothing when the picture did not decode or was checked
  uint64_t Bytes = 0;                 // decoded, or would be; 0 when it does not read
  std::vector<std::string> Messages;  // what its decoder reported, in order
  std::vector<uint8_t> Jpeg;          // the entry's bytes when it is a JPEG
  std::optional<uint16_t> TexType;    // the entry's type when it is a TEX
};

// Runs find(i) for i in [0, count) on `workers` threads (0: one per usable core),
// decodes or checks what it found, and calls take(i, texture) on the calling thread in
// the order i = 0, 1, ...; take returns false to stop, and no later texture
// is taken. Workers keep at most a few pictures per worker ahead of take.
// Each picture is decoded within the limits' MaxImageBytes, and not at all
// once the pictures decoded before it hold their MaxTextureBytesPerModel or
// more: the stage stops before reaching it. An error raised on a worker is
// raised again on the calling thread when its index is due. `find` must be
// safe to call on several threads at once.
void DecodeInOrder(size_t count, int workers, const LoadLimits& limits, PictureWork work,
                   const std::function<FoundTexture(size_t index)>& find,
                   const std::function<bool(size_t index, DecodedTexture& texture)>& take);
