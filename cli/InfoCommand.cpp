// karvelo-cli info: what a load finds, without a GL context.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/InfoText.h"
#include "cli/VehicleInfo.h"
#include "cli/VehicleOptions.h"
#include "load/TextureStage.h"

namespace {

// Decoded pictures go nowhere: only which entry the texture stage took counts.
class DiscardingStore : public TextureStore {
 public:
  void Upload(int, int, const CImage&) override {}
  void ClearSlot(int) override {}
};

// The window's side of a load, without a view.
class InfoHost : public LoadHost {
 public:
  InfoHost(ViewerState& state, UserInteraction& ui) : state_(state), ui_(ui) {}
  std::vector<std::string> TextureEntries;

  void BeginBusy() override {}
  void EndBusy() override {}
  void SetCameraRotY(float) override {}
  void SetDepthTest(bool) override {}
  void LoadTextures(C3DModel& model, int slot) override {
    DiscardingStore store;
    TextureEntries = LoadModelTextures(model, slot, state_.ArchivePath, state_, ui_, store);
  }

 private:
  ViewerState& state_;
  UserInteraction& ui_;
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
  ViewerState state;
  CliInteraction ui(choice);
  InfoHost host(state, ui);
  const LoadedVehicle loaded = LoadVehicle(archive, model, 0, choice, state, ui, host);
  PrintArchiveMessages(archive, ui.Messages);

  const auto info = VehicleInfoJson({model, loaded.Report, loaded.Polygons, host.TextureEntries});
  if (options->Has("json")) {
    std::cout << info.dump(2) << "\n";
  } else {
    std::cout << InfoText(archive, info);
  }
  return kSuccess;
}
