#pragma once
// Finding and loading every material's texture: from the vehicle archive
// (with the paintjob choice), and from a textures directory.

#include <cstdint>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/UserInteraction.h"
#include "load/LoadSequence.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"

// The sub-archive of the texture entries that can belong to one of the
// names: ".tex", ".tga" or ".jpg" entries whose base name, without any
// "-0001", is one of them. Damage ("_dmg"), "_fa" and night ("_ni")
// textures and other numbered variants are never taken from an archive.
StreamPtr CollectTextureEntries(const TMyZIP& archive, std::vector<std::string> names);

// The most decoded texture bytes one model uploads. A vehicle's textures take
// some tens of megabytes; each picture may take up to kMaxImageBytes, so
// without a total, many tiny headers that claim the largest size would fill
// the memory behind the texture store.
inline constexpr uint64_t kMaxTextureBytesPerModel = 512ull * 1024 * 1024;
inline constexpr const char* kTextureLimitMessage =
    "The textures of this model take more than 512 MB: the remaining materials stay "
    "without texture.";

// The archive's texture stage for one model slot: asks for the paintjob
// where the vehicle offers several, then uploads for every material the
// first candidate entry found, at the material's index, until the uploads
// reach kMaxTextureBytesPerModel. Returns, per material, the entry that was
// taken or an empty string.
std::vector<std::string> LoadModelTextures(C3DModel& model, int slot, const std::string& archivePath,
                                           ViewerState& state, UserInteraction& ui,
                                           TextureStore& store);

// The paintjob step alone: true when the vehicle offers several paintjobs
// and the materials took the chosen one's texture names.
bool ApplyPaintjobChoice(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui);
