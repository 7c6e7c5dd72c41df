#pragma once
// Whether a primitive a program wrote back draws what the original drew.
// Programs that read and write glTF renumber the vertices (welding them, or
// splitting them at seams), may start a triangle at another corner and
// round what they convert: none of that is an edit. A triangle moved to
// another place in the list is, since the archive draws in face order.

#include "pack/PackScene.h"

// Positions and texture coordinates may differ by float rounding, normals
// by what a program that stores them compressed loses.
inline constexpr float kSamePositionTolerance = 1e-5f;  // relative, at least absolute
inline constexpr float kSameNormalTolerance = 2e-3f;    // per component

// Two points within float rounding of each other.
bool SamePosition(const Vec3& a, const Vec3& b);

// The same positions and texture coordinates: what the object draws. A
// program that computes the normals again gives others, which are no edit.
bool SameTriangles(const PackPrimitive& a, const PackPrimitive& b);

// SameTriangles, with the same normals too (or none on both sides).
bool SameTrianglesAndNormals(const PackPrimitive& a, const PackPrimitive& b);
