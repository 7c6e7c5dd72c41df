#pragma once
// Loading textures from directories on disk, by texture name.

#include <string>
#include <vector>

#include "core/UserInteraction.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"

inline constexpr const char* kPaintjobFirstMessage =
    "You have to choose \"Colour 1\" in Paintjobs first.";

// Directory textures are named after the first paintjob's.
inline bool TexturesDirectoryAllowed(int paintjobIndex) { return paintjobIndex == 0; }

// For each name (at most kTexturesPerSlot, with a message when there are
// more) the first file found over the directories in the order: the name
// itself, ".tga", ".tex", "-0001.tga", "-0001.tex", is decoded by its
// extension and uploaded at the name's index. File names are matched
// without regard to letter case, and only files inside the directories
// are ever read: a name cannot reach elsewhere.
void LoadTexturesFromDirectories(const std::vector<std::string>& names,
                                 const std::vector<std::string>& directories, TextureStore& store,
                                 UserInteraction& ui);

// Names every material's texture as a textures directory spells it.
void NameTexturesForDirectory(C3DModel& vehicle);

// The vehicle's textures from the directory into the store, then, with night,
// the "_ni" pictures over them. Missing files leave the store as it was.
void ReloadDirectoryTextures(const C3DModel& vehicle, const std::string& directory, bool night,
                             TextureStore& store, UserInteraction& ui);

// A directory path that ends in the platform's separator.
std::string WithTrailingSeparator(const std::string& directory);

// Textures directories name the first "_A" (any case) of a texture "_#".
std::string TextureNameForDirectory(const std::string& textureName);
