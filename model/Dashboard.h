#pragma once
// Placing the parts of a dashboard model (dash body, gauges, steering
// wheel) from its "asNode" parameter text.

#include <cstdint>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "model/Uni3d.h"

// A dashboard's parameters are a few lines of text; a longer entry is read
// this far.
inline constexpr uint64_t kMaxParameterTextBytes = 1024 * 1024;

// A model is a dashboard by its name.
bool IsDashboardName(const std::string& modelName);

// Vectors in model units, angles in degrees. Keys the text does not set stay 0.
struct CDashboardParams {
  Vec3 dashpos{}, roofpos{}, wheelpos{};
  float wheelfact = 0;
  Vec3 wheelpivotoffset{}, dmgoffset{};
  float damagerotmin = 0, damagerotmax = 0;
  Vec3 dmgpivotoffset{}, speedoffset{};
  float speedrotmin = 0, speedrotmax = 0;
  Vec3 speedpivotoffset{}, tachoffset{};
  float rpmrotmin = 0, rpmrotmax = 0;
  Vec3 tachpivotoffset{}, gearpivotoffset{};
};

// Reads the parameter lines from the stream's position to its end. Lines
// that name no key are ignored, however long or binary. A value that does
// not convert raises ConvertError naming the line.
void ReadDashboardParams(CMemoryStream& stream, CDashboardParams& params);

// Places every mesh by its role (the word its name starts with), then puts
// the dash body first and the steering wheel last in the mesh list.
void AssembleDashboard(const CDashboardParams& params, C3DModel& model);

// The mesh order that AssembleDashboard turns into the order of `names`,
// for any order it can give: the steering wheel it put last goes first.
std::vector<size_t> DashboardImportOrder(const std::vector<std::string>& names);
