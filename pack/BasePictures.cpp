#include "pack/BasePictures.h"

#include <map>
#include <set>

#include "core/Text.h"
#include "pack/PictureEntry.h"
#include "textures/Texreader.h"
#include "textures/Texwriter.h"

namespace {

// A program that writes a picture it did not change may encode it anew.
bool SamePixels(const PackImage& a, const PackImage& b) {
  if (a.Bytes == b.Bytes) return true;
  const Result<CImage> x = DecodePicture(a), y = DecodePicture(b);
  return x && y && x->Width == y->Width && x->Height == y->Height && x->Pixels == y->Pixels;
}

// The TEX type the base's entry has, so that the game finds the layout it
// had wherever the new picture allows it.
std::optional<uint16_t> BaseTexType(const TMyZIP& archive, const std::string& entry) {
  const std::vector<TZipFileHeader>& headers = archive.FileHeaders();
  for (size_t i = 0; i < headers.size(); ++i)
    if (AsciiLower(headers[i].FileName) == AsciiLower(entry))
      if (const StreamPtr stream = ExtractEntry(archive, i, kTexHeaderSize)) return TexTypeOf(stream->Bytes());
  return std::nullopt;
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
    out.push_back({PictureInEntryFormat(scene.Images[i], original->Entry, BaseTexType(archive, original->Entry)),
                   scene.Images[i].Name});
  }
  return out;
}
