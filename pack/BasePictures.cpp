#include "pack/BasePictures.h"

#include <map>
#include <set>

#include "core/Text.h"
#include "textures/JpegCodec.h"
#include "textures/PixelView.h"
#include "textures/PngReader.h"
#include "textures/Texreader.h"
#include "textures/Texwriter.h"
#include "textures/TgaWriter.h"

namespace {

constexpr int kJpegQuality = 95;

std::optional<CImage> Decoded(const PackImage& image) {
  return image.MimeType == "image/jpeg" ? DecodeJpeg(image.Bytes) : DecodePng(image.Bytes);
}

// A program that writes a picture it did not change may encode it anew.
bool SamePixels(const PackImage& a, const PackImage& b) {
  if (a.Bytes == b.Bytes) return true;
  const std::optional<CImage> x = Decoded(a), y = Decoded(b);
  return x && y && x->Width == y->Width && x->Height == y->Height && x->Pixels == y->Pixels;
}

std::string Extension(const std::string& entry) {
  const size_t dot = entry.rfind('.');
  return dot == std::string::npos ? std::string() : AsciiLower(entry.substr(dot));
}

// The TEX type the base's entry has, so that the game finds the layout it
// had wherever the new picture allows it.
uint16_t BaseTexType(const TMyZIP& archive, const std::string& entry) {
  const std::vector<TZipFileHeader>& headers = archive.FileHeaders();
  for (size_t i = 0; i < headers.size(); ++i)
    if (AsciiLower(headers[i].FileName) == AsciiLower(entry))
      if (const StreamPtr stream = ExtractEntry(archive, i, kTexHeaderSize))
        return TexTypeOf(stream->Bytes()).value_or(18);
  return 18;
}

// A changed picture under the entry's name, in the entry's format.
PackEntry InEntryFormat(const PackImage& image, const std::string& entry, const TMyZIP& archive) {
  const std::string extension = Extension(entry);
  const bool jpeg = image.MimeType == "image/jpeg";
  if (extension == ".jpg" && jpeg) return {entry, {image.Bytes.begin(), image.Bytes.end()}};
  const std::optional<CImage> picture = Decoded(image);
  if (!picture) throw PackError("image \"" + image.Name + "\": the picture does not decode");
  if (extension == ".tex")
    return {entry, WriteTex(*picture, TexTypeHolding(*picture, BaseTexType(archive, entry)))};
  if (extension == ".jpg") {
    std::vector<uint8_t> bytes;
    if (const auto error = EncodeJpeg(ViewOf(*picture), kJpegQuality, bytes))
      throw PackError("image \"" + image.Name + "\": " + *error);
    return {entry, std::move(bytes)};
  }
  return {entry, WriteTga32(*picture)};
}

// The base's pictures by kept entry, by the texture names of the materials
// that show them and by name, all with the case ignored.
class BasePictureFinder {
 public:
  explicit BasePictureFinder(const PackScene& base) {
    for (const PackImage& image : base.Images)
      if (!image.Entry.empty()) {
        byEntry_.emplace(AsciiLower(image.Entry), &image);
        byName_.emplace(AsciiLower(image.Name), &image);
      }
    for (const PackMaterial& material : base.Materials)
      if (material.Image >= 0 && !base.Images[static_cast<size_t>(material.Image)].Entry.empty())
        byTexture_.emplace(AsciiLower(material.TextureName),
                           &base.Images[static_cast<size_t>(material.Image)]);
  }

  const PackImage* Find(const PackScene& scene, size_t index) const {
    const PackImage& image = scene.Images[index];
    if (!image.Entry.empty()) return Lookup(byEntry_, image.Entry);
    for (const PackMaterial& material : scene.Materials)
      if (material.Image == static_cast<int>(index))
        if (const PackImage* found = Lookup(byTexture_, material.TextureName)) return found;
    return Lookup(byName_, image.Name);
  }

 private:
  using Index = std::map<std::string, const PackImage*>;
  static const PackImage* Lookup(const Index& index, const std::string& key) {
    const auto found = index.find(AsciiLower(key));
    return found == index.end() ? nullptr : found->second;
  }
  Index byEntry_, byTexture_, byName_;
};

}  // namespace

std::vector<RepaintedPicture> RepaintedPictures(const PackScene& scene, const PackScene& base,
                                                const TMyZIP& archive) {
  const BasePictureFinder finder(base);
  std::set<const PackImage*> replaced;
  std::vector<RepaintedPicture> out;
  for (size_t i = 0; i < scene.Images.size(); ++i) {
    const PackImage* original = finder.Find(scene, i);
    if (!original || replaced.count(original) || SamePixels(scene.Images[i], *original)) continue;
    replaced.insert(original);
    out.push_back({InEntryFormat(scene.Images[i], original->Entry, archive), scene.Images[i].Name});
  }
  return out;
}
