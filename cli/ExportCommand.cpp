// karvelo-cli export: the vehicle, and a background when one is named, as
// the view shows them, as glTF 2.0.
#include <deque>
#include <optional>
#include <vector>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/VehicleOptions.h"
#include "core/Text.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"

namespace {

// Built on the first call rather than at program start, so it does not depend on the order in
// which source files initialise their globals.
const std::vector<OptionSpec>& ExportOptions() {
  static const std::vector<OptionSpec> optionSpecs = WithVehicleOptions({
      {"output", "OUT", "the file to write: .glb or .gltf", 'o'},
      kTexturesOption,
      ViewCheckBoxOption("night"),
      {"all", nullptr, "also the objects the object list starts unchecked"},
      {"all-models", nullptr,
       "every model of the archive (vehicle, trailer, dashboard) with every object: a file that packs\n"
       "without --base into an archive that loads as this one"},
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
      "its own. Each root holds an empty node at its hitch point, a dashboard's root its\n"
      "parameter text.",
      ExportOptions()};
  return command;
}

// The archive's models other than the vehicle, each loaded as the window
// would load it on its own, with its trailer.
class OtherModels {
 public:
  // Needs the vehicle loaded first: its report lists the archive's models and tells which of them
  // to pass over. Each other model gets a slot of its own and scripted answers, so nothing is
  // asked.
  void Load(const std::string& archive, const TMyZIP& opened, const CLoadedSlot& vehicle) {
    const std::vector<std::string>& rows = vehicle.Result.Report.Models;
    for (size_t row = 0; row < rows.size(); ++row) {
      // The vehicle is exported from its own slot already. Only the row is lower-cased, so
      // ModelName has to be in lower case: "Geometry/Van.pkg" is passed over for the name "van".
      if (AsciiLower(rows[row]) == "geometry/" + vehicle.Result.Report.ModelName + ".pkg") continue;
      ScriptedInteraction ui;
      ui.ModelChoice = static_cast<int>(row);
      ui.TrailerAnswer = true;
      CLoadedSlot& slot = slots_.emplace_back(0);
      const LoadResult loaded = LoadIntoSlot(opened, slot, {}, ui);
      // One model that fails to load ends the whole command, before the output is written.
      if (loaded.Failure) throw LoadFailure(archive, loaded.Failure.Text);
      PrintArchiveWarnings(archive, loaded.UnreadEntries);
      PrintArchiveMessages(archive, ui.Messages);
      // One set flag per mesh, so objects that the list starts unchecked are exported too.
      const auto every = MeshFlags(static_cast<size_t>(slot.Model.Meshes.Count()), 1);
      sources_.emplace_back(slot, every, opened, loaded.PaintjobIndex);
    }
  }
  // Hands out pointers into this object, which must outlive their use; models loaded after this
  // call are not in the list.
  void AddTo(std::vector<const ExportSource*>& models) const {
    for (const ExportSource& source : sources_) models.push_back(&source);
  }

 private:
  // Deques, since adding at the end leaves earlier elements where they are: a vector would move
  // them as it grew, and references to slots and pointers to sources would dangle. The sources are
  // declared last and so destroyed before the slots they were built from.
  std::deque<CLoadedSlot> slots_;
  std::deque<ExportSource> sources_;
};

}  // namespace

// Checks the command line before any archive is read, then loads the background, the vehicle and
// any other models, and writes them all with one call.
int RunExport(CommandArguments arguments) {
  const auto options = ParseCommandLine(arguments, ExportCommand());
  if (!options) return kSuccess;
  if (!options->Has("output")) throw UsageError("no -o OUT given");
  const std::string output = options->Value("output");
  if (!GltfFormatOf(output)) throw UsageError("OUT must end in .glb or .gltf: " + output);
  const std::string archive = TheArchive(*options);
  const bool allModels = options->Has("all-models");
  VehicleChoice choice = VehicleChoiceOf(*options);
  // Set before the texture choice is made from it, so that both see the trailer that --all-models
  // brings in.
  choice.Trailer = choice.Trailer || allModels;
  const TextureChoice textures = TextureChoiceOf(*options, choice);

  // Loaded before the vehicle, as the render command does.
  const std::string backgroundArchive = options->Value("background");
  ViewerSession session(ReadArchivePieces);
  if (!backgroundArchive.empty()) LoadBackground(session, backgroundArchive);

  CliInteraction ui(choice);
  LoadVehicle(session, archive, choice, ui);
  LoadDirectoryTextures(session, textures, ui);
  const CLoadedSlot& vehicle = session.Vehicle();
  // --all and --all-models set a flag for every mesh; otherwise the flags are the checks the
  // object list starts with.
  const MeshFlags exported = options->Has("all") || allModels
                                 ? MeshFlags(static_cast<size_t>(vehicle.Model.Meshes.Count()), 1)
                                 : InitialChecks(vehicle.Model);
  const TMyZIP opened = session.VehicleArchive();
  const ExportSource source(vehicle, exported, opened, vehicle.Result.PaintjobIndex);
  std::vector<const ExportSource*> models{&source};
  OtherModels others;
  if (allModels) {
    // Load comes first, as AddTo lists only the sources that exist by then.
    others.Load(archive, opened, vehicle);
    others.AddTo(models);
  }
  const TMyZIP openedBackground = session.BackgroundArchive();
  // Declared outside the branch because the list keeps a pointer to its content, which has to last
  // until the export below.
  std::optional<ExportSource> backgroundSource;
  if (!backgroundArchive.empty())
    models.push_back(
        &backgroundSource.emplace(session.Background(), MeshFlags{}, openedBackground, 0));
  ExportGltf(output, models, ui);
  // Printed after the export, which is given the same ui, so that messages it adds there are shown
  // as well.
  PrintArchiveMessages(archive, ui.Messages);
  return kSuccess;
}
