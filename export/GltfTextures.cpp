/*
 * Finds or makes the texture for a picture: first by the image's address, then by archive entry,
 * and only then by encoding it. A new picture adds one element each to the scene's images,
 * Pictures and textures; the first two must stay in step, because the writers pair them by index.
 */
#include "export/GltfTextures.h"

#include "core/Errors.h"
#include "export/ExportedName.h"
#include "export/PictureAlpha.h"
#include "textures/PngWriter.h"

namespace {

constexpr int kNearest = 9728;

bool SamePixels(const CImage& a, const CImage& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels;
}

}  // namespace

int GltfTextures::For(const ExportPicture& picture, const std::string& textureName) {
  const auto found = byPicture_.find(picture.Picture);
  if (found != byPicture_.end()) return found->second;
  const std::string entry = picture.Source ? picture.Source->Entry : std::string();
  // Equal entry names do not prove equal pictures, so the pixels are compared too. A picture
  // without an entry name never matches here, as none is stored under an empty one.
  if (const auto same = byEntry_.find(entry); same != byEntry_.end() && SamePixels(*same->second.first, *picture.Picture))
    return byPicture_[picture.Picture] = same->second.second;

  GltfPicture out{ExportedName(textureName), "image/jpeg", nullptr};
  nlohmann::ordered_json image = {{"name", out.Name}};
  if (picture.Source) {
    nlohmann::ordered_json& extras = image["extras"] = {{"entry", ExportedName(entry)}};
    if (picture.Source->TexType) extras["texType"] = *picture.Source->TexType;
  }
  if (picture.Source && !picture.Source->Jpeg.empty()) {
    // The entry's own bytes: what the view decoded, without a second loss.
    out.Bytes = std::make_shared<const std::vector<uint8_t>>(picture.Source->Jpeg);
  } else {
    auto png = std::make_shared<std::vector<uint8_t>>();
    const bool alpha = AlphaOf(*picture.Picture) != PictureAlpha::Opaque;
    if (const auto failure = EncodePng(ViewOf(*picture.Picture), alpha, *png))
      throw KarveloError("Cannot encode the picture of \"" + textureName + "\": " + *failure);
    out.MimeType = "image/png";
    out.Bytes = std::move(png);
  }
  // Nothing is appended until encoding has succeeded, so a failure leaves the lists matching.
  nlohmann::ordered_json& images = scene_.Json["images"];
  images.push_back(std::move(image));
  scene_.Pictures.push_back(std::move(out));
  nlohmann::ordered_json& textures = scene_.Json["textures"];
  textures.push_back({{"sampler", Sampler()}, {"source", images.size() - 1}});
  const int index = static_cast<int>(textures.size() - 1);
  // emplace keeps the first picture of an entry; one with other pixels gets its own texture but is
  // found again only by address.
  if (!entry.empty()) byEntry_.emplace(entry, std::pair(picture.Picture, index));
  return byPicture_[picture.Picture] = index;
}

// The view samples every texture nearest, without mipmaps.
int GltfTextures::Sampler() {
  nlohmann::ordered_json& samplers = scene_.Json["samplers"];
  if (samplers.empty()) samplers.push_back({{"magFilter", kNearest}, {"minFilter", kNearest}});
  return 0;
}
