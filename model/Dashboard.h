#pragma once
// Placing the parts of a dashboard model (dash body, gauges, steering
// wheel) from its "asNode" parameter text.

#include "core/MemoryStream.h"
#include "model/Uni3d.h"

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
