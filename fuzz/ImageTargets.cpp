// The picture decoders as fuzz targets.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "textures/JpegCodec.h"
#include "textures/Texreader.h"
#include "textures/TgaReader.h"

namespace {
// Pictures the header claims to be over a million pixels are left to the
// unit tests: filling up to the size limit with white for each such input slows
// the fuzzing down to a few runs a second.
constexpr uint64_t kLargestFuzzedPixels = 1 << 20;

bool ClaimsLargePicture(FuzzInput data, size_t widthAt) {
  if (data.size() < widthAt + 4) return false;
  const uint64_t width = data[widthAt] | (data[widthAt + 1] << 8);
  const uint64_t height = data[widthAt + 2] | (data[widthAt + 3] << 8);
  return width * height > kLargestFuzzedPixels;
}

void CheckImage(const CImage& image) {
  FuzzCheck(ImageSizeAllowed(image.Width, image.Height, LoadLimits{}),
            "an image keeps to the size limit");
  FuzzCheck(image.Pixels.size() == size_t{image.Width} * image.Height * 4,
            "an image has four bytes for each of its pixels");
}

void CheckImage(const Result<CImage>& image) {
  if (image)
    CheckImage(*image);
  else
    FuzzCheck(!image.Reason().empty(), "a picture that does not decode says why");
}
}  // namespace

void FuzzTex(FuzzInput data) {
  if (!ClaimsLargePicture(data, 0)) CheckImage(ReadTex(data));
}

void FuzzTga(FuzzInput data) {
  if (!ClaimsLargePicture(data, 12)) CheckImage(LoadTGA(data));
}

void FuzzJpeg(FuzzInput data) { CheckImage(DecodeJpeg(data)); }
