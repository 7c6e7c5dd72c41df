// karvelo-cli export: the vehicle, and a background when one is named, as
// the view shows them, as glTF 2.0.
#include <optional>
#include <vector>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/VehicleOptions.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"

namespace {

const std::vector<OptionSpec>& ExportOptions() {
  static const std::vector<OptionSpec> optionSpecs = WithVehicleOptions({
      {"output", "OUT", "the file to write: .glb or .gltf", 'o'},
      kTexturesOption,
      ViewCheckBoxOption("night"),
      {"all", nullptr, "also the objects the object list starts unchecked"},
      kBackgroundOption,
  });
  return optionSpecs;
}

const CommandSpec& ExportCommand() {
  static const CommandSpec command{
      "karvelo-cli export ARCHIVE -o OUT.glb|OUT.gltf [options]",
      "Loads the archive as the viewer does and writes what the view shows as glTF 2.0:\n"
      "a root node per model with its objects at their pivots, welded meshes, every\n"
      "paintjob as a material variant (\"Colour 1\", ...), JPEG pictures as they are and\n"
      "the others as PNG. OUT.glb is one file; OUT.gltf writes its buffer and pictures\n"
      "beside it. Objects the object list starts unchecked (lights, mirrors, sirens,\n"
      "the hitch) are left out unless --all is given. A background model gets a root of\n"
      "its own.",
      ExportOptions()};
  return command;
}

}  // namespace

int RunExport(CommandArguments arguments) {
  const auto options = ParseCommandLine(arguments, ExportCommand());
  if (!options) return kSuccess;
  if (!options->Has("output")) throw UsageError("no -o OUT given");
  const std::string output = options->Value("output");
  if (!GltfFormatOf(output)) throw UsageError("OUT must end in .glb or .gltf: " + output);
  const std::string archive = TheArchive(*options);
  const VehicleChoice choice = VehicleChoiceOf(*options);
  const TextureChoice textures = TextureChoiceOf(*options, choice);

  // Loaded before the vehicle, as the render command does.
  const std::string backgroundArchive = options->Value("background");
  ViewerSession session(ReadArchivePieces);
  if (!backgroundArchive.empty()) LoadBackground(session, backgroundArchive);

  CliInteraction ui(choice);
  LoadVehicle(session, archive, choice, ui);
  LoadDirectoryTextures(session, textures, ui);
  const CLoadedSlot& vehicle = session.Vehicle();
  const MeshFlags exported = options->Has("all")
                                 ? MeshFlags(static_cast<size_t>(vehicle.Model.Meshes.Count()), 1)
                                 : InitialChecks(vehicle.Model);
  const TMyZIP opened = session.VehicleArchive();
  const ExportSource source(vehicle, exported, opened, vehicle.Result.PaintjobIndex);
  std::vector<const ExportSource*> models{&source};
  const TMyZIP openedBackground = session.BackgroundArchive();
  std::optional<ExportSource> backgroundSource;
  if (!backgroundArchive.empty())
    models.push_back(
        &backgroundSource.emplace(session.Background(), MeshFlags{}, openedBackground, 0));
  ExportGltf(output, models, ui);
  PrintArchiveMessages(archive, ui.Messages);
  return kSuccess;
}
