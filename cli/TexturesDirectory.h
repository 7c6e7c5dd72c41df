#pragma once
// The window's textures directory: the vehicle's texture names as such a
// directory spells them, loaded from it, then the night variants over them.

#include <string>

#include "core/UserInteraction.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"

// Renames every material's texture for the directory (first "_A" to "_#"),
// loads the day pictures into slot 0 and, with `night`, the "_ni" pictures
// over them. Files that are missing leave the archive's pictures in place.
void LoadVehicleTexturesDirectory(C3DModel& vehicle, const std::string& directory, bool night,
                                  TextureStore& store, UserInteraction& ui);
