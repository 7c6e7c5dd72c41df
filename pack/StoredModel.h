#pragma once
// A model of a glTF file as its archive must hold it for a load to make of
// it what the file shows: a dashboard's parts as its geometry file holds
// them before its parameters place them, and a hitch point that a transform
// the load reads gives.

#include <optional>

#include "pack/PackScene.h"

// The hitch point a load finds in the transforms the pack writes for the
// objects: the offset in the entry of the last object whose entry names a
// hitch. Nothing when none does, and for a dashboard, whose transforms a
// load does not read.
std::optional<Vec3> HitchFromObjects(const PackModel& model);

// An object without geometry, to be stored after the model's objects, whose
// transform gives a load the model's hitch point where the objects' do not
// (a missing one counts as zero). It takes the name the file gave, else
// "HITCH_H", else "HITCH_POINT_H": the first that names a hitch and no
// other object's block or transform. Nothing when none is needed or free.
std::optional<PackObject> HitchObject(const PackModel& model);

// A trailer whose file marks no hitch point (one of another program, or of
// an export that did not write them) lies where its root lies against its
// vehicle's: it gets the hitch point at which the load's hitching moves it
// there, unless the objects' transforms give such a point already.
void PlaceTrailersAtTheirRoots(std::vector<PackModel>& models);

// A dashboard's objects as its geometry file holds them: each moved back by
// the pivot its part's parameters turn it about, in the order the assembly
// turns into the file's. Raises PackError when the parameter text does not
// convert, as a load of it would fail.
PackModel UnassembledDashboard(PackModel model);
