#pragma once
// The view's check boxes and background colour as one value, the table that
// names them for the window and for the command line, and the rules between
// them. The window's handlers and the command line's options both fill a
// ViewControls and turn it into the frame's settings with one function.

#include <array>
#include <cstdint>
#include <string_view>

#include "render/ViewSettings.h"

// As the window opens with them.
struct ViewControls {
  bool Light = true;
  bool ShowAxis = true;
  bool Night = false;
  bool Dark = true;
  bool Solid = false;
  uint32_t Colour = kStartBackgroundColour;  // 24 bits, red in the lowest byte
};

// One check box of the view.
struct ViewCheckBox {
  bool ViewControls::*Value;
  const char* Control;  // the window's check box
  const char* Caption;  // with "&" before its access key
  const char* Flag;     // the command line's option, without "--"
  bool FlagValue;       // what the option sets the box to; absent, the other
  const char* Help;
};

inline constexpr std::array<ViewCheckBox, 5> kViewCheckBoxes{{
    {&ViewControls::Light, "cbLight", "Use &light", "no-light", false,
     "uncheck \"Use light\""},
    {&ViewControls::ShowAxis, "cbShowAxis", "Show a&xis", "axis", true,
     "check \"Show axis\" (drawn only with --no-light)"},
    {&ViewControls::Night, "cbNight", "Night textures", "night", true,
     "check \"Night textures\": with --textures also DIR's \"_ni\" pictures"},
    {&ViewControls::Dark, "cbDark", "Dark", "dark", true,
     "check \"Dark\": dim the light for night textures"},
    {&ViewControls::Solid, "cbSolid", "Solid background", "solid", true,
     "check \"Solid background\": hide the background model"},
}};

// The entry of the window's check box or of the command line's option.
const ViewCheckBox& ViewCheckBoxOfControl(std::string_view control);
const ViewCheckBox& ViewCheckBoxOfFlag(std::string_view flag);

// The boxes as the command line sets them: each option that is given sets
// its box, each one that is not leaves it at the other state.
template <class HasOption>
ViewControls CommandLineControls(HasOption&& has) {
  ViewControls controls;
  for (const ViewCheckBox& box : kViewCheckBoxes)
    controls.*box.Value = has(box.Flag) ? box.FlagValue : !box.FlagValue;
  return controls;
}

// "Show axis" can be changed only with the light off, where the axis is drawn.
inline bool ShowAxisEnabled(const ViewControls& controls) { return !controls.Light; }
// "Dark" dims the light for night textures only.
inline bool DarkEnabled(const ViewControls& controls) { return controls.Night; }

// The settings of every frame as the controls say; the depth test stays as
// the last load set it. Night textures show the background colour at a
// tenth of its brightness.
void ApplyViewControls(const ViewControls& controls, ViewSettings& settings);
