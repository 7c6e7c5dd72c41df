#pragma once
// Decodes a texture picture of any kind the viewer reads, from an archive
// entry or from a file, for the texture store.

#include <optional>
#include <string>

#include "core/MemoryStream.h"
#include "core/UserInteraction.h"
#include "textures/Image.h"

enum ImageKind { kImageByExtension = 0, kImageTga = 1, kImageJpeg = 2, kImageTex = 3 };

// The picture in stream, decoded as kind: kImageTga and kImageTex take the
// whole stream, kImageJpeg reads from the stream's position. Any other kind
// gives nothing. A JPEG that does not decode shows "Error in JPEG file"
// through ui when one is given; TGA and TEX failures are silent. A picture
// over the limits' MaxImageBytes does not decode.
std::optional<CImage> LoadImageStream(const CMemoryStream& stream, int kind, UserInteraction* ui,
                                      const LoadLimits& limits = {});

// The size LoadImageStream would decode the stream to, with the same message
// when it would give nothing; the pixels are read and let go, never kept.
// Only the stream's first BytesToCheck(kind) bytes are read.
std::optional<PictureSize> CheckImageStream(const CMemoryStream& stream, int kind,
                                            UserInteraction* ui, const LoadLimits& limits = {});

// How many of a picture's first bytes CheckImageStream reads: a TGA's or
// TEX's header, every byte of a JPEG.
uint64_t BytesToCheck(int kind);

// The picture in a file. TGA when the extension is ".tga" or kind is
// kImageTga, else JPEG when ".jpg" or kImageJpeg, else TEX when ".tex" or
// kImageTex, else nothing; the extension is compared in lower case. Failures
// are reported as for streams.
std::optional<CImage> LoadImageFile(const std::string& path, int kind, UserInteraction* ui,
                                    const LoadLimits& limits = {});
