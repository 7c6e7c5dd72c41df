/*
 * Renames the vehicle's textures to the directory's spelling first, because the name list both
 * loads use is taken from the renamed materials.
 */
#include "cli/TexturesDirectory.h"

#include "load/TextureDirectories.h"

void LoadVehicleTexturesDirectory(C3DModel& vehicle, const std::string& directory, bool night,
                                  TextureStore& store, UserInteraction& ui) {
  for (CMaterial& material : vehicle.Materials)
    material.TextureName = TextureNameForDirectory(material.TextureName);
  const std::vector<std::string> directories = {WithTrailingSeparator(directory)};
  std::vector<std::string> names = vehicle.TextureNameList();
  LoadTexturesFromDirectories(names, directories, 0, store, ui);
  if (!night) return;
  // Changed in place, so each night name keeps its day name's position in the list.
  for (std::string& name : names) name += "_ni";
  LoadTexturesFromDirectories(names, directories, 0, store, ui);
}
