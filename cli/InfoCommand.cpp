// karvelo-cli info: what a load finds, without a GL context.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/InfoText.h"
#include "cli/VehicleInfo.h"
#include "cli/VehicleOptions.h"

namespace {

// Decoded pictures go nowhere: only which entry the texture stage took counts.
class DiscardingStore : public TextureStore {
 public:
  void Upload(int, int, const CImage&) override {}
  void ClearSlot(int) override {}
};

}  // namespace

int RunInfo(CommandArguments arguments) {
  const std::vector<OptionSpec> optionSpecs =
      WithVehicleOptions({{"json", nullptr, "print one JSON object instead of text"}});
  const CommandSpec command{
      "karvelo-cli info ARCHIVE [options]",
      "Loads the archive as the viewer does, without drawing, and prints what the load\n"
      "found: the models, and for the chosen one its meshes, materials, textures,\n"
      "paintjobs, trailer, dashboard parameters and transform entries.",
      optionSpecs};
  const auto options = ParseCommandLine(arguments, command);
  if (!options) return kSuccess;
  const std::string archive = TheArchive(*options);
  const VehicleChoice choice = VehicleChoiceOf(*options);

  C3DModel model;
  CliInteraction ui(choice);
  DiscardingStore store;
  const LoadResult loaded = LoadVehicle(archive, model, 0, choice, ui, store);
  PrintArchiveMessages(archive, ui.Messages);

  const auto info = VehicleInfoJson(
      {model, loaded.Report, loaded.Polygons, loaded.TextureEntries, loaded.UnreadEntries});
  if (options->Has("json")) {
    std::cout << info.dump(2) << "\n";
  } else {
    std::cout << InfoText(archive, info);
  }
  return kSuccess;
}
