/*
 * Turns a picture of the glTF file into an archive entry. The entry name's extension picks the
 * output format and the MIME type picks the decoder. PictureInEntryFormat passes a JPEG bound for
 * a .jpg entry straight through and decodes everything else first, then writes it anew.
 * PictureEntryName separately chooses the name, matching the picture's origin against the
 * candidates for the texture name.
 */
#include "pack/PictureEntry.h"

#include "core/Text.h"
#include "load/TextureStage.h"
#include "textures/JpegCodec.h"
#include "textures/PixelView.h"
#include "textures/PngReader.h"
#include "textures/Texwriter.h"
#include "textures/TgaWriter.h"

namespace {

constexpr int kJpegQuality = 95;
constexpr uint16_t kTexRgba = 18;  // holds any picture

std::string Extension(const std::string& entry) {
  const size_t dot = entry.rfind('.');
  const size_t slash = entry.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/pic" has no extension, "a/pic.TEX" gives
  // ".tex".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return AsciiLower(entry.substr(dot));
}

}  // namespace

Result<CImage> DecodePicture(const PackImage& image, const LoadLimits& limits) {
  if (image.MimeType == "image/jpeg") return DecodeJpeg(image.Bytes, limits);
  return DecodePng(image.Bytes, limits);
}

PackEntry PictureInEntryFormat(const PackImage& image, const std::string& entry,
                               std::optional<uint16_t> texType, const LoadLimits& limits) {
  const std::string extension = Extension(entry);
  const bool jpeg = image.MimeType == "image/jpeg";
  // Copied without decoding, so nothing is lost to a second compression and damaged JPEG data
  // raises no error here.
  if (extension == ".jpg" && jpeg) return {entry, {image.Bytes.begin(), image.Bytes.end()}};
  const Result<CImage> picture = DecodePicture(image, limits);
  if (!picture) throw PackError("image \"" + image.Name + "\": the picture does not decode");
  if (extension == ".tex") return {entry, WriteTex(*picture, TexTypeHolding(*picture, texType.value_or(kTexRgba)))};
  if (extension == ".jpg") {
    std::vector<uint8_t> bytes;
    if (const auto error = EncodeJpeg(ViewOf(*picture), kJpegQuality, bytes))
      throw PackError("image \"" + image.Name + "\": " + *error);
    return {entry, std::move(bytes)};
  }
  return {entry, WriteTga32(*picture)};
}

std::string PictureEntryName(const PackImage& image, const std::string& textureName) {
  const std::vector<std::string> candidates = TextureEntryCandidates(textureName);
  // A match ignoring case returns the picture's own spelling, not the candidate's.
  for (const std::string& candidate : candidates)
    if (!image.Entry.empty() && AsciiLower(candidate) == AsciiLower(image.Entry)) return image.Entry;
  const std::string extension = Extension(image.Entry);
  for (const std::string& candidate : candidates)
    if (Extension(candidate) == extension) return candidate;
  return image.MimeType == "image/jpeg" ? "jpg/" + textureName + ".jpg" : "texture/" + textureName + ".tga";
}
