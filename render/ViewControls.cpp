/*
 * Looks up check boxes in the shared table by either of their names and derives a frame's settings
 * from the boxes' states.
 */
#include "render/ViewControls.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

const ViewCheckBox& Find(std::string_view name, const char* ViewCheckBox::*field) {
  // The member pointer picks the column; comparing with a string_view compares the text, not the
  // pointers.
  const auto found = std::find_if(kViewCheckBoxes.begin(), kViewCheckBoxes.end(),
                                  [&](const ViewCheckBox& box) { return box.*field == name; });
  if (found == kViewCheckBoxes.end())
    throw std::logic_error("no view check box " + std::string(name));
  return *found;
}

}  // namespace

const ViewCheckBox& ViewCheckBoxOfControl(std::string_view control) {
  return Find(control, &ViewCheckBox::Control);
}

const ViewCheckBox& ViewCheckBoxOfFlag(std::string_view flag) {
  return Find(flag, &ViewCheckBox::Flag);
}

void ApplyViewControls(const ViewControls& controls, ViewSettings& settings) {
  settings.Light = controls.Light;
  settings.ShowAxis = controls.ShowAxis;
  settings.Solid = controls.Solid;
  // Dark starts checked, so it counts only together with Night.
  settings.DarkLight = controls.Night && controls.Dark;
  settings.Colour = controls.Colour;
  settings.DimColour = controls.Night;
}
