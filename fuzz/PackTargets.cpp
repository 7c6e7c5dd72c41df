// The glTF reading of the pack, then the archive files built from what it
// read, as a fuzz target.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "pack/GltfInput.h"
#include "pack/PackBuild.h"

void FuzzGltfPack(FuzzInput data) {
  PackScene scene;
  try {
    scene = ReadGltfBytes(data, {});
  } catch (const PackError&) {
    return;  // a refusal is a way out like any other
  }
  for (const PackModel& model : scene.Models)
    for (const PackObject& object : model.Objects)
      for (const PackPrimitive& primitive : object.Primitives) {
        FuzzCheck(primitive.Corners.size() % 3 == 0, "primitives are whole triangles");
        for (const uint32_t corner : primitive.Corners)
          FuzzCheck(corner < primitive.Vertices.size(), "every corner is a vertex of its primitive");
        for (const int material : primitive.Materials)
          FuzzCheck(material < static_cast<int>(scene.Materials.size()), "materials exist");
      }
  try {
    BuildArchiveFiles(scene);
  } catch (const PackError&) {
    // a picture that does not decode
  }
}
