#pragma once
// Finding and loading every material's texture from the vehicle archive,
// with the paintjob choice.

#include <functional>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/LoadLimits.h"
#include "core/UserInteraction.h"
#include "load/TextureDecoding.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"

// The sub-archive of the texture entries that can belong to one of the
// names: ".tex", ".tga" or ".jpg" entries whose base name, without any
// "-0001", is one of them. Damage ("_dmg"), "_fa" and night ("_ni")
// textures and other numbered variants are never taken from an archive.
SubArchive CollectTextureEntries(const TMyZIP& archive, std::vector<std::string> names);

// The entries the stage tries for a texture name, in order, as the name
// spells them ("texture/NAME.tex", "texture/NAME-0001.tex", ...).
std::vector<std::string> TextureEntryCandidates(const std::string& name);

// What the stage shows when the uploads reach the limits'
// MaxTextureBytesPerModel: "The textures of this model take more than 512 MB:
// the remaining materials stay without texture."
std::string TextureLimitMessage(const LoadLimits& limits);

struct TextureRequest {
  int Slot = 0;            // of the texture store: 0 vehicle, 1 background
  bool DashMode = false;   // a dashboard never asks for a paintjob
  int PaintjobIndex = 0;   // preselected when the vehicle offers several paintjobs
  int DecodeThreads = 0;   // pictures decoded at once; 0: one per usable core
  LoadLimits Limits{};     // for the entries, each picture and their total
  // Checked pictures are counted against the total as if decoded, and
  // nothing is uploaded.
  PictureWork Work = PictureWork::Decode;
};

// The texture name a material has in paintjob `index`: its paintjob name
// there, or, when it has none that far (a trailer's, say), the one it has now.
std::string PaintjobTextureName(const CMaterial& material, int index);

// For each name (at most kTexturesPerSlot), the first candidate entry of the
// archive that holds data, decoded or checked as the request asks, and handed to take(i, texture) in name
// order, as the texture stage finds them. Stops and returns false once the
// pictures handed on hold the request's MaxTextureBytesPerModel.
bool DecodeNamedTextures(const TMyZIP& archive, const std::vector<std::string>& names,
                         const TextureRequest& request,
                         const std::function<void(size_t i, DecodedTexture& texture)>& take);

struct TextureStageResult {
  int PaintjobIndex = 0;             // as requested, or the one chosen
  std::vector<std::string> Entries;  // per material: the entry taken, or empty
};

// The archive's texture stage for one model slot: asks for the paintjob
// where the vehicle offers several (slot 0 only), then uploads for every
// material the first candidate entry found, at the material's index, until
// the uploads reach the request's MaxTextureBytesPerModel. Pictures are
// decoded on worker threads and uploaded on the calling thread in material
// order, with the decoders' messages shown in that order too.
TextureStageResult LoadModelTextures(const TMyZIP& archive, C3DModel& model,
                                     const TextureRequest& request, UserInteraction& ui,
                                     TextureStore& store);
