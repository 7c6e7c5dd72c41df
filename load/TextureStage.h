#pragma once
// Finding and loading every material's texture: from the vehicle archive
// (with the paintjob choice), and from a textures directory.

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

// The archive's texture stage for one model slot: asks for the paintjob
// where the vehicle offers several, then uploads for every material the
// first candidate entry found, at the material's index. Returns, per
// material, the entry that was taken or an empty string.
std::vector<std::string> LoadModelTextures(C3DModel& model, int slot, const std::string& archivePath,
                                           ViewerState& state, UserInteraction& ui,
                                           TextureStore& store);

// The paintjob step alone: true when the vehicle offers several paintjobs
// and the materials took the chosen one's texture names.
bool ApplyPaintjobChoice(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui);
