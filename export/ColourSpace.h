#pragma once
// glTF's colour factors are linear; the archive's colours are as shown
// (sRGB). Both ways clamp to 0..1.

#include <algorithm>
#include <cmath>

// A value that is no number is taken as 0.
inline double ShownClamped(float shown) {
  return std::isnan(shown) ? 0.0 : std::clamp(double{shown}, 0.0, 1.0);
}

inline double LinearFromShown(float shown) {
  const double c = ShownClamped(shown);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline float ShownFromLinear(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}
