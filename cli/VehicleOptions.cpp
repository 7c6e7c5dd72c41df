/*
 * Translates parsed options into the choices a load is answered with. Numbers and combinations are
 * checked here, before any archive is opened, and end in a UsageError; whether the archive has the
 * model or paintjob shows only at the load.
 */
#include "cli/VehicleOptions.h"

#include "load/TextureDirectories.h"
#include "render/ViewControls.h"

std::vector<OptionSpec> WithVehicleOptions(std::initializer_list<OptionSpec> others) {
  std::vector<OptionSpec> optionSpecs = {
      {"model", "NAME", "the model to load: van for geometry/van.pkg (default: the first)"},
      {"trailer", nullptr, "answer Yes to \"Do you want to load trailer?\" (default: No)"},
      {"paintjob", "N", "the paintjob to choose, 1 for \"Colour 1\" (default 1)"},
  };
  optionSpecs.insert(optionSpecs.end(), others.begin(), others.end());
  return optionSpecs;
}

VehicleChoice VehicleChoiceOf(const ParsedOptions& options) {
  VehicleChoice choice;
  choice.Model = options.Value("model");
  choice.Trailer = options.Has("trailer");
  // Without the option the choice keeps its default of 1. The upper bound only limits the input,
  // and LoadVehicle compares with the vehicle's real count.
  if (options.Has("paintjob"))
    choice.Paintjob = ParseInteger("paintjob", options.Value("paintjob"), 1, 1000);
  return choice;
}

std::string TheArchive(const ParsedOptions& options) {
  if (options.Positional.empty()) throw UsageError("no ARCHIVE given");
  if (options.Positional.size() > 1)
    throw UsageError("one ARCHIVE only, not also \"" + options.Positional[1] + "\"");
  return options.Positional[0];
}

OptionSpec ViewCheckBoxOption(std::string_view flag) {
  const ViewCheckBox& box = ViewCheckBoxOfFlag(flag);
  return {box.Flag, nullptr, box.Help};
}

TextureChoice TextureChoiceOf(const ParsedOptions& options, const VehicleChoice& vehicle) {
  TextureChoice choice{options.Value("textures"), options.Has("night")};
  // Tells an empty directory given on purpose from an option left out, which is allowed.
  if (options.Has("textures") && choice.Directory.empty())
    throw UsageError("--textures needs a directory");
  // The rule counts paintjobs from 0, so --paintjob 1 is passed as 0.
  if (!choice.Directory.empty() && !TexturesDirectoryAllowed(vehicle.Paintjob - 1))
    throw UsageError(std::string("--textures with --paintjob: ") + kPaintjobFirstMessage);
  return choice;
}
