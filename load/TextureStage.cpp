#include "load/TextureStage.h"

#include <unordered_set>

#include "core/Text.h"
#include "textures/ImageLoader.h"

namespace {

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

bool IsTextureExtension(const std::string& entry) {
  const size_t dot = entry.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = entry.substr(dot);
  return extension == ".jpg" || extension == ".tga" || extension == ".tex";
}

// The material name an archive texture entry can stand for, or empty.
std::string TextureBaseOf(const std::string& entry) {
  if (!IsTextureExtension(entry) || entry.size() < 4) return {};
  std::string base = entry.substr(0, entry.size() - 4);
  const size_t slash = base.rfind('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  if (Contains(base, "_dmg") || Contains(base, "_fa") || Contains(base, "_ni")) return {};
  const size_t variant = base.find("-0001");
  if (Contains(base, "-00") && variant == std::string::npos) return {};
  if (variant != std::string::npos) base.erase(variant);
  return base;
}

}  // namespace

StreamPtr CollectTextureEntries(const TMyZIP& archive, std::vector<std::string> names) {
  std::unordered_set<std::string> wanted;
  for (std::string& name : names) wanted.insert(AsciiLower(name));
  MaskList selection;
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const std::string entry = AsciiLower(header.FileName);
    const std::string base = TextureBaseOf(entry);
    if (!base.empty() && wanted.count(base)) selection.push_back(entry);
  }
  return BuildSubArchive(archive, selection, MaskKind::Literal);
}

bool ApplyPaintjobChoice(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui) {
  if (slot != 0 || state.DashMode || model.Materials.Empty()) return false;
  const int count = model.Materials[0].PaintjobNames.Count();
  if (count <= 1) return false;

  const int chosen = ui.ChoosePaintjob(state.PaintjobIndex, count);
  state.PaintjobIndex = (chosen >= 0 && chosen < count) ? chosen : 0;
  // A material with fewer paintjobs than the first one (a trailer's, say)
  // keeps its texture for the ones it lacks.
  for (CMaterial& material : model.Materials)
    if (state.PaintjobIndex < material.PaintjobNames.Count())
      material.TextureName = material.PaintjobNames[state.PaintjobIndex];
  return true;
}

std::vector<std::string> LoadModelTextures(C3DModel& model, int slot, const std::string& archivePath,
                                           ViewerState& state, UserInteraction& ui,
                                           TextureStore& store) {
  TMyZIP archive;
  archive.Open(archivePath);
  ApplyPaintjobChoice(model, slot, state, ui);
  const StreamPtr textureEntries = CollectTextureEntries(archive, model.TextureNameList());
  const SubArchiveReader reader(*textureEntries);

  std::vector<std::string> taken(static_cast<size_t>(model.Materials.Count()));
  // The store has room for the first kTexturesPerSlot materials only.
  const int count = std::min(model.Materials.Count(), kTexturesPerSlot);
  uint64_t uploadedBytes = 0;
  for (int i = 0; i < count; ++i) {
    const std::string& name = model.Materials[i].TextureName;
    for (const Candidate& candidate : kCandidates) {
      const std::string entry = candidate.prefix + name + candidate.suffix;
      const StreamPtr stream = reader.ExtractNamedEntry(entry);
      if (stream->Size() == 0) continue;
      if (uploadedBytes >= kMaxTextureBytesPerModel) {
        ui.ShowMessage(kTextureLimitMessage);
        return taken;
      }
      if (auto image = LoadImageStream(*stream, candidate.kind, &ui)) {
        uploadedBytes += image->Pixels.size();
        store.Upload(slot, i, *image);
      }
      taken[static_cast<size_t>(i)] = AsciiLower(entry);
      break;
    }
  }
  return taken;
}
