#pragma once
// What a load found, as one JSON object: the models of the archive, and the
// chosen model's meshes, materials, paintjobs, trailer, dashboard and
// transform entries.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "load/LoadSequence.h"
#include "model/Uni3d.h"

struct VehicleFacts {
  const C3DModel& Model;
  const LoadReport& Report;
  int Polygons = 0;
  // Per material, the archive entry the texture stage took; empty for none.
  const std::vector<std::string>& TextureEntries;
  // Entries found but not read, each as its reason.
  const std::vector<std::string>& UnreadEntries;
};

nlohmann::ordered_json VehicleInfoJson(const VehicleFacts& facts);

// A float as the shortest decimal that reads back as the same float, so that
// 0.3f prints as 0.3 rather than as the double nearest to it.
double Decimal(float value);
