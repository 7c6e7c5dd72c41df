/*
 * Picks the decoder for a picture and passes its result or failure on. Streams are dispatched by
 * kind alone, files by extension and kind together. JPEG results pass through one helper that also
 * shows the failure to the user, whether the picture is decoded or just checked.
 */
#include "textures/ImageLoader.h"

#include <algorithm>

#include "core/Text.h"
#include "textures/JpegCodec.h"
#include "textures/Texreader.h"
#include "textures/TgaHeader.h"
#include "textures/TgaReader.h"

namespace {
// Passes the result through unchanged; without a ui the failure is still returned, just not shown.
template <class T>
Result<T> ReportJpegFailure(Result<T> result, UserInteraction* ui) {
  if (!result && ui) ui->ShowMessage(result.Reason());
  return result;
}

// A JPEG is read from the stream's position, the other kinds from its start.
std::span<const uint8_t> JpegBytes(const CMemoryStream& stream) {
  const std::span<const uint8_t> whole = stream.Bytes();
  // The position is capped at the size because subspan needs an offset within the data; at the end
  // this yields an empty span.
  return whole.subspan(std::min(stream.Position(), whole.size()));
}

// From the last "." of the file name on, with the dot; empty without one.
std::string LowerExtension(const std::string& path) {
  const size_t nameStart = path.find_last_of("/\\") + 1;  // npos + 1 == 0
  const size_t dot = path.rfind('.');
  // A dot before the file name belongs to a folder: "maps.v2/wall" has no extension.
  if (dot == std::string::npos || dot < nameStart) return {};
  return AsciiLower(path.substr(dot));
}
}  // namespace

Result<CImage> LoadImageStream(const CMemoryStream& stream, int kind, UserInteraction* ui,
                               const LoadLimits& limits) {
  const std::span<const uint8_t> whole = stream.Bytes();
  switch (kind) {
    case kImageTga:
      return LoadTGA(whole, limits);
    case kImageJpeg:
      return ReportJpegFailure(DecodeJpeg(JpegBytes(stream), limits), ui);
    case kImageTex:
      return ReadTex(whole, limits);
    default:
      return Failure{kNoPictureKind};
  }
}

Result<PictureSize> CheckImageStream(const CMemoryStream& stream, int kind, UserInteraction* ui,
                                     const LoadLimits& limits) {
  switch (kind) {
    case kImageTga:
      return CheckTGA(stream.Bytes(), limits);
    case kImageJpeg:
      return ReportJpegFailure(CheckJpeg(JpegBytes(stream), limits), ui);
    case kImageTex:
      return CheckTex(stream.Bytes(), limits);
    default:
      return Failure{kNoPictureKind};
  }
}

uint64_t BytesToCheck(int kind) {
  if (kind == kImageTga) return kTgaHeaderSize;
  // The remaining kinds, JPEG among them, get no bound.
  if (kind == kImageTex) return kTexHeaderSize;
  return UINT64_MAX;
}

Result<CImage> LoadImageFile(const std::string& path, int kind, UserInteraction* ui,
                             const LoadLimits& limits) {
  const std::string extension = LowerExtension(path);
  // The order of these tests decides when extension and kind disagree: "wall.jpg" with kImageTga
  // is read as TGA, and "wall.tex" with kImageJpeg as JPEG. With kImageByExtension the extension
  // alone counts.
  if (extension == ".tga" || kind == kImageTga) return LoadTGA(path, limits);
  if (extension == ".jpg" || kind == kImageJpeg)
    return ReportJpegFailure(DecodeJpegFile(path, limits), ui);
  if (extension == ".tex" || kind == kImageTex) return ReadTex(path, limits);
  return Failure{kNoPictureKind};
}
