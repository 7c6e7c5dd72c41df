#pragma once
// The demo van loaded as the view loads it, its pictures into a store.

#include <string>

#include "load/TextureStore.h"
#include "model/Uni3d.h"

struct DemoChoice {
  std::string Row = "geometry/van.pkg";  // as "Select model" lists it
  bool Trailer = false;
  int Paintjob = 0;  // 0-based
};

// Loads the archive into slot 0, the archive's textures into `store`.
C3DModel LoadDemo(const std::string& archive, const DemoChoice& choice, TextureStore& store);
