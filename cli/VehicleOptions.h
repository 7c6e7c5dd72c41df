#pragma once
// The options that choose how a load is answered, shared by info and render.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "cli/VehicleLoad.h"

// --model, --trailer and --paintjob, then `others`.
std::vector<OptionSpec> WithVehicleOptions(std::initializer_list<OptionSpec> others);

VehicleChoice VehicleChoiceOf(const ParsedOptions& options);

// "Select textures directory..." and "Night textures".
struct TextureChoice {
  std::string Directory;  // empty: none
  bool Night = false;
};

inline const OptionSpec kTexturesOption{"textures", "DIR",
                                        "load the textures directory DIR over the archive's textures"};

inline const OptionSpec kBackgroundOption{
    "background", "ARCHIVE", "load ARCHIVE as the background model, before the vehicle"};

// The option of the view's check box with this flag.
OptionSpec ViewCheckBoxOption(std::string_view flag);

// UsageError for --textures without a directory, or with another paintjob
// than the first, which the window refuses.
TextureChoice TextureChoiceOf(const ParsedOptions& options, const VehicleChoice& vehicle);

// The one positional argument; UsageError when there is none or more.
std::string TheArchive(const ParsedOptions& options);
