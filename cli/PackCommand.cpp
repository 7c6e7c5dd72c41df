// karvelo-cli pack: an edited glTF file back into a vehicle archive.
#include <cstdio>
#include <filesystem>
#include <utility>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/Options.h"
#include "export/GltfExport.h"
#include "pack/ArchiveOutput.h"
#include "pack/BasePack.h"
#include "pack/GltfInput.h"

namespace {

// The list is static because PackCommand's spec keeps only a span over it, which must stay valid
// after this function returns.
const std::vector<OptionSpec>& PackOptions() {
  static const std::vector<OptionSpec> optionSpecs = {
      {"output", "OUT", "the archive to write (.ar)", 'o'},
      {"base", "ARCHIVE", "the archive the glTF file was exported from: what is unchanged keeps its bytes"},
      {"model", "NAME", "the model's name (default: the glTF root node's)"},
      {"dry-run", nullptr, "print what the pack would write, and write nothing"},
  };
  return optionSpecs;
}

const CommandSpec& PackCommand() {
  static const CommandSpec command{
      "karvelo-cli pack MODEL.glb|MODEL.gltf -o OUT.ar [--base ARCHIVE] [--model NAME] [--dry-run]",
      "Writes a glTF file, such as an edited export, as a vehicle archive: the geometry\n"
      "as PKG3 with one shader set per material variant, a transform file per object,\n"
      "the hitch points, a dashboard's parameter entry, and each picture in the format\n"
      "of the entry it came from (others: PNG as 32-bit TGA, JPEG as it is). With\n"
      "--base, every entry of the base archive is copied as it is unless the glTF file\n"
      "changed it.\n"
      "Prints a line per entry written anew, added or removed, with the objects and\n"
      "why, and a line per thing of the file it ignored.",
      PackOptions()};
  return command;
}

// Compares the files themselves and not the spelling of their paths, so "a.ar" and "./a.ar" match.
// A failed lookup, as when OUT does not exist yet, gives false instead of throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

// Checks the arguments before reading any input, then reads the scene, builds the entries in
// memory, writes them and reports.
int RunPack(CommandArguments arguments) {
  const auto options = ParseCommandLine(arguments, PackCommand());
  if (!options) return kSuccess;
  if (options->Positional.size() != 1) throw UsageError("give one MODEL.glb or MODEL.gltf");
  const std::string input = options->Positional[0];
  if (!GltfFormatOf(input)) throw UsageError("MODEL must end in .glb or .gltf: " + input);
  if (!options->Has("output")) throw UsageError("no -o OUT given");
  const std::string output = options->Value("output");
  const std::string base = options->Value("base");
  if (!base.empty() && SameFile(base, output)) throw UsageError("OUT must not be the base archive");

  PackScene scene = ReadGltfFile(input, {options->Value("model"), {}});
  // The scene is given away to BuildOntoBase here, so it must not be used after this line.
  PackedFiles files = base.empty() ? BuildArchiveFiles(scene) : BuildOntoBase(std::move(scene), base);
  // Without a base there is nothing to compare with, so every entry is recorded as added.
  if (base.empty())
    for (const PackEntry& entry : files.Entries) files.Report.Add(PackChange::Kind::Added, entry.Name, "a new archive");
  // A dry run skips only the writing; the entries are still built and the same notes and report
  // are printed. Because writing comes first, an exception from it leaves the report unprinted.
  if (!options->Has("dry-run")) WritePackedArchive(output, files.Entries, base);
  // Notes go to stderr and the report to stdout, so the report can be piped on its own.
  for (const std::string& note : files.Notes) std::fprintf(stderr, "%s pack: %s\n", kToolName, note.c_str());
  for (const std::string& line : ReportLines(files.Report)) std::printf("%s\n", line.c_str());
  return kSuccess;
}
