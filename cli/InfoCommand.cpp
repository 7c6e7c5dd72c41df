// karvelo-cli info: what a load finds, without a GL context.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/InfoText.h"
#include "cli/VehicleInfo.h"
#include "cli/VehicleOptions.h"

// Binds the command to standard output; the overload that takes a stream does the work, so a
// caller can send the report elsewhere.
int RunInfo(CommandArguments arguments) { return RunInfo(arguments, std::cout); }

int RunInfo(CommandArguments arguments, std::ostream& out) {
  // CommandSpec holds only a span over the options, so the vector needs a name and must live until
  // ParseCommandLine has returned.
  const std::vector<OptionSpec> optionSpecs =
      WithVehicleOptions({{"json", nullptr, "print one JSON object instead of text"}});
  const CommandSpec command{
      "karvelo-cli info ARCHIVE [options]",
      "Loads the archive as the viewer does, without drawing, and prints what the load\n"
      "found: the models, and for the chosen one its meshes, materials, textures,\n"
      "paintjobs, trailer, dashboard parameters and transform entries.",
      optionSpecs};
  const auto options = ParseCommandLine(arguments, command);
  // An empty result means the help text has been printed, which counts as success.
  if (!options) return kSuccess;
  const std::string archive = TheArchive(*options);
  const VehicleChoice choice = VehicleChoiceOf(*options);

  ViewerSession session(ReadArchivePieces);
  // A report names the pictures and whether they read; it shows none.
  session.Pictures = PictureWork::Check;
  CliInteraction ui(choice);
  const LoadResult loaded = LoadVehicle(session, archive, choice, ui);
  PrintArchiveMessages(archive, ui.Messages);

  // Both output forms are made from this one JSON object, so a value shown as text and with --json
  // has a single source.
  const auto info = VehicleInfoJson({session.Vehicle().Model, loaded.Report, loaded.Polygons,
                                     loaded.TextureEntries, loaded.UnreadEntries});
  if (options->Has("json")) {
    out << info.dump(2) << "\n";
  } else {
    out << InfoText(archive, info);
  }
  return kSuccess;
}
