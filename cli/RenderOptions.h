#pragma once
// The render command's options and what they ask for: the picture file and
// the settings of the window's controls.

#include <cstdint>
#include <string>

#include "cli/Options.h"
#include "cli/SceneRender.h"
#include "textures/PictureFiles.h"

// The usage, the description and the options of "karvelo-cli render".
const CommandSpec& RenderCommand();

// The format of the picture file -o names; UsageError without -o, for an
// unknown --format, or without --format for a name of another type.
PictureFormat OutputFormatOf(const ParsedOptions& options);

// "WIDTHxHEIGHT", each side from 1 to 8192; UsageError otherwise.
void ParseSize(const std::string& text, int& width, int& height);

// "RRGGBB" to the view's colour value, red in the lowest byte; UsageError otherwise.
uint32_t ParseColour(const std::string& text);

// The settings the options ask for; UsageError for what the window does not
// allow, such as --dark without --night.
RenderSettings RenderSettingsOf(const ParsedOptions& options);
