// The picture decoders as fuzz targets.
#include <optional>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "textures/JpegCodec.h"
#include "textures/Texreader.h"
#include "textures/TgaReader.h"

namespace {
void CheckImage(const CImage& image) {
  FuzzCheck(ImageSizeAllowed(image.Width, image.Height), "an image keeps to kMaxImageBytes");
  FuzzCheck(image.Pixels.size() == size_t{image.Width} * image.Height * 4,
            "an image has four bytes for each of its pixels");
}

void CheckImage(const std::optional<CImage>& image) {
  if (image) CheckImage(*image);
}
}  // namespace

void FuzzTex(FuzzInput data) { CheckImage(ReadTex(data)); }

void FuzzTga(FuzzInput data) {
  CImage image;
  int bitsPerPixel = 0;
  if (LoadTGA(data, image, bitsPerPixel) != kTgaOk) {
    FuzzCheck(image.Pixels.empty() && bitsPerPixel == 0, "a failed read leaves its outputs alone");
    return;
  }
  CheckImage(image);
  FuzzCheck(bitsPerPixel == 24 || bitsPerPixel == 32, "a TGA has 24 or 32 bits per pixel");
}

void FuzzJpeg(FuzzInput data) { CheckImage(DecodeJpeg(data)); }
