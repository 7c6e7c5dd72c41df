/*
 * Maps a format name or a path's extension to a picture format and hands the pixels to that
 * format's writer, whose error text is returned unchanged.
 */
#include "textures/PictureFiles.h"

#include <filesystem>

#include "core/Text.h"
#include "textures/BmpWriter.h"
#include "textures/JpegCodec.h"
#include "textures/PngWriter.h"

std::optional<PictureFormat> PictureFormatNamed(const std::string& name) {
  const std::string lower = AsciiLower(name);
  if (lower == "png") return PictureFormat::Png;
  if (lower == "jpg" || lower == "jpeg") return PictureFormat::Jpeg;
  if (lower == "bmp") return PictureFormat::Bmp;
  return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.empty()) return std::nullopt;
  // Drops the dot, so "shot.PNG" is looked up as "PNG" and matches in lower case. A file named
  // just ".png" has no extension and gives nothing.
  return PictureFormatNamed(extension.substr(1));
}

std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                        const CPixelView& pixels) {
  switch (format) {
    case PictureFormat::Png:
      return WritePngFile(path, pixels);
    case PictureFormat::Jpeg:
      return WriteJpegFile(path, pixels, 100);
    case PictureFormat::Bmp:
      return WriteBmpFile(path, pixels);
  }
  return std::nullopt;
}
