#pragma once
// Decodes a texture picture of any kind the viewer reads, from an archive
// entry or from a file, for the texture store.

#include <string>

#include "core/MemoryStream.h"
#include "core/Result.h"
#include "core/UserInteraction.h"
#include "textures/Image.h"

enum ImageKind { kImageByExtension = 0, kImageTga = 1, kImageJpeg = 2, kImageTex = 3 };

inline constexpr const char* kNoPictureKind = "No reader for this kind of picture";

// The picture in stream, decoded as kind: kImageTga and kImageTex take the
// whole stream, kImageJpeg reads from the stream's position. Any other kind
// fails with kNoPictureKind. A JPEG that does not decode shows its reason
// (kJpegErrorMessage) through ui when one is given; TGA and TEX failures are silent.
// A picture over the limits' MaxImageBytes does not decode.
Result<CImage> LoadImageStream(const CMemoryStream& stream, int kind, UserInteraction* ui,
                               const LoadLimits& limits = {});

// The size LoadImageStream would decode the stream to, with the same failure
// and message when it would fail; the pixels are read and let go, never
// kept. Only the stream's first BytesToCheck(kind) bytes are read.
Result<PictureSize> CheckImageStream(const CMemoryStream& stream, int kind, UserInteraction* ui,
                                     const LoadLimits& limits = {});

// How many of a picture's first bytes CheckImageStream reads: a TGA's or
// TEX's header, every byte of a JPEG.
uint64_t BytesToCheck(int kind);

// The picture in a file. TGA when the extension is ".tga" or kind is
// kImageTga, else JPEG when ".jpg" or kImageJpeg, else TEX when ".tex" or
// kImageTex, else kNoPictureKind; the extension is compared in lower case.
// Failures are reported as for streams.
Result<CImage> LoadImageFile(const std::string& path, int kind, UserInteraction* ui,
                             const LoadLimits& limits = {});
