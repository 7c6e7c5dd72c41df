/*
 * Finds, decodes and stores the pictures of a model's materials. LoadModelTextures first settles
 * the paintjob, which may rename the materials, then collects their names and hands them to
 * DecodeNamedTextures. That narrows the archive to entries whose base name is wanted, lets
 * DecodeInOrder look up and decode the names, and passes the results on in name order until the
 * byte total is reached. A name's index is its material's index throughout, so the store and the
 * result are both addressed by it.
 */
#include "load/TextureStage.h"

#include <algorithm>
#include <unordered_set>

#include "core/Text.h"
#include "load/TextureDecoding.h"
#include "textures/ImageLoader.h"

namespace {

// One spelling of an archive entry: the texture name goes between prefix and suffix, and kind says
// how the entry's data is to be read.
struct Candidate {
  const char* prefix;
  const char* suffix;
  int kind;
};

// Tried in this order; the first entry that holds any data wins.
const Candidate kCandidates[] = {
    {"texture/", ".tex", kImageTex},       {"texture/", "-0001.tex", kImageTex},
    {"texture/", ".tga", kImageTga},       {"texture/", "-0001.tga", kImageTga},
    {"jpg/", ".jpg", kImageJpeg},          {"jpg/", "-0001.jpg", kImageJpeg},
};

// Compares case exactly, so the entry has to be lower-cased first, as CollectTextureEntries does.
bool IsTextureExtension(const std::string& entry) {
  const size_t dot = entry.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = entry.substr(dot);
  return extension == ".jpg" || extension == ".tga" || extension == ".tex";
}

// The material name an archive texture entry can stand for, or empty.
std::string TextureBaseOf(const std::string& entry) {
  // The three extensions are four characters long, dot included, so cutting four characters below
  // leaves exactly the name.
  if (!IsTextureExtension(entry) || entry.size() < 4) return {};
  std::string base = entry.substr(0, entry.size() - 4);
  const size_t slash = base.rfind('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  if (Contains(base, "_dmg") || Contains(base, "_fa") || Contains(base, "_ni")) return {};
  // "texture/cab-0001.tex" gives "cab", while "texture/cab-0002.tex" holds "-00" without "-0001"
  // and gives nothing.
  const size_t variant = base.find("-0001");
  if (Contains(base, "-00") && variant == std::string::npos) return {};
  if (variant != std::string::npos) base.erase(variant);
  return base;
}

// The first candidate entry of the name that holds any data; for a check,
// each entry is read whole but only what the check reads of it is kept.
FoundTexture FindTexture(const SubArchiveReader& textureEntries, const std::string& name,
                         PictureWork work) {
  for (const Candidate& candidate : kCandidates) {
    const std::string entry = candidate.prefix + name + candidate.suffix;
    StreamPtr stream = work == PictureWork::Check
                           ? textureEntries.CheckNamedEntry(entry, BytesToCheck(candidate.kind))
                           : textureEntries.ExtractNamedEntry(entry);
    // An empty stream moves the search on to the next spelling. When none holds data, the default
    // FoundTexture below stands for a name without a picture.
    if (stream->Size() > 0) return {AsciiLower(entry), std::move(stream), candidate.kind};
  }
  return {};
}

// "512 MB", "64 KB" or "1000 bytes": the largest unit the size is a whole number of.
std::string SizeText(uint64_t bytes) {
  constexpr uint64_t kKilobyte = 1024;
  constexpr uint64_t kMegabyte = 1024 * kKilobyte;
  // Zero divides evenly by any unit, so the bytes > 0 tests send it on to "0 bytes". 1572864 is
  // one and a half megabytes, not a whole number, and gives "1536 KB".
  if (bytes > 0 && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  if (bytes > 0 && bytes % kKilobyte == 0) return std::to_string(bytes / kKilobyte) + " KB";
  return std::to_string(bytes) + " bytes";
}

// Returns the paintjob index, changed only when the user was asked.
int ApplyPaintjobChoice(C3DModel& model, const TextureRequest& request, UserInteraction& ui) {
  if (request.Slot != 0 || request.DashMode || model.Materials.Empty())
    return request.PaintjobIndex;
  const int count = model.PaintjobCount();
  if (count <= 1) return request.PaintjobIndex;

  const int chosen = ui.ChoosePaintjob(request.PaintjobIndex, count);
  // An answer outside the offered range falls back to the first paintjob, so the index returned
  // from here is valid for count.
  const int index = (chosen >= 0 && chosen < count) ? chosen : 0;
  // Renames the materials in the model itself, because the names looked up in the archive are read
  // from there afterwards. A material without a name for this paintjob keeps its present one.
  for (CMaterial& material : model.Materials)
    material.TextureName = PaintjobTextureName(material, index);
  return index;
}

}  // namespace

std::vector<std::string> TextureEntryCandidates(const std::string& name) {
  std::vector<std::string> entries;
  for (const Candidate& candidate : kCandidates) entries.push_back(candidate.prefix + name + candidate.suffix);
  return entries;
}

std::string TextureLimitMessage(const LoadLimits& limits) {
  return "The textures of this model take more than " + SizeText(limits.MaxTextureBytesPerModel) +
         ": the remaining materials stay without texture.";
}

SubArchive CollectTextureEntries(const TMyZIP& archive, std::vector<std::string> names) {
  // Both sides are compared in lower case, and materials that share a texture name collapse into
  // one wanted name.
  std::unordered_set<std::string> wanted;
  for (std::string& name : names) wanted.insert(AsciiLower(name));
  return archive.Select([&](const TZipFileHeader& header) {
    const std::string base = TextureBaseOf(AsciiLower(header.FileName));
    return !base.empty() && wanted.count(base);
  });
}

std::string PaintjobTextureName(const CMaterial& material, int index) {
  return index >= 0 && index < material.PaintjobNames.Count() ? material.PaintjobNames[index]
                                                               : material.TextureName;
}

bool DecodeNamedTextures(const TMyZIP& archive, const std::vector<std::string>& names,
                         const TextureRequest& request,
                         const std::function<void(size_t i, DecodedTexture& texture)>& take) {
  const SubArchive textureEntries = CollectTextureEntries(archive, names);
  const SubArchiveReader reader(textureEntries);
  // The store has room for the first kTexturesPerSlot materials only.
  const size_t count = std::min(names.size(), static_cast<size_t>(kTexturesPerSlot));
  uint64_t takenBytes = 0;
  bool whole = true;
  DecodeInOrder(
      count, request.DecodeThreads, request.Limits, request.Work,
      [&](size_t i) { return FindTexture(reader, names[i], request.Work); },
      [&](size_t i, DecodedTexture& texture) {
        // A name without an entry is passed over: take is not called for it and it adds nothing to
        // the total.
        if (texture.Entry.empty()) return true;
        // The total is tested before the picture is added, so the last one taken may go over the
        // limit. With a limit of 512 MB and pictures of 300 MB, the second is taken at 300, and
        // the third is refused at 600. Returning false ends the decoding.
        if (takenBytes >= request.Limits.MaxTextureBytesPerModel) return whole = false;
        takenBytes += texture.Bytes;
        take(i, texture);
        return true;
      });
  return whole;
}

TextureStageResult LoadModelTextures(const TMyZIP& archive, C3DModel& model,
                                     const TextureRequest& request, UserInteraction& ui,
                                     TextureStore& store) {
  TextureStageResult result;
  result.PaintjobIndex = ApplyPaintjobChoice(model, request, ui);
  // Sized for all materials, those past kTexturesPerSlot included, so an index the stage never
  // reaches reads as an empty entry.
  result.Entries.resize(static_cast<size_t>(model.Materials.Count()));
  std::vector<std::string> names;
  for (const CMaterial& material : model.Materials) names.push_back(material.TextureName);
  const bool whole = DecodeNamedTextures(archive, names, request, [&](size_t i, DecodedTexture& texture) {
    for (const std::string& message : texture.Messages) ui.ShowMessage(message);
    // Without an image there is nothing to upload, as when pictures are only checked, but the
    // messages are shown and the entry is still recorded.
    if (texture.Image) {
      const int index = static_cast<int>(i);
      store.Upload(index, std::move(*texture.Image));
      store.NoteSource(index, {texture.Entry, std::move(texture.Jpeg), texture.TexType});
    }
    result.Entries[i] = texture.Entry;
  });
  if (!whole) ui.ShowMessage(TextureLimitMessage(request.Limits));
  return result;
}
