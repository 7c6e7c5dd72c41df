#pragma once
// glTF holds finite numbers only: what is not one in a model (a damaged or
// hostile file's) stays out of an export, and the view draws nothing
// sensible of a face at such a position either.

#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "model/FaceRuns.h"

// Takes out of `faces` every face with a corner whose position or texture
// coordinate is not finite, and the runs left without a face; true when
// any face went. The corners must lie inside `vertices` (ArrangeFaces).
bool KeepFiniteFaces(std::span<const CVertex> vertices, CMeshFaces& faces);
// What the export reports when a mesh lost faces so.
std::string NotFiniteFacesMessage(const std::string& meshName);

// Are all the values finite.
template <class Values>
bool AllFinite(const Values& values) {
  for (const auto value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

// Raises KarveloError naming the first member (as "nodes/3/translation/0")
// whose number is not finite, which a file could hold only as null.
void RequireFiniteNumbers(const nlohmann::ordered_json& json);
