// karvelo-cli: inspect and render vehicle archives without a window.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/Options.h"
#include "cli/ProgramStart.h"
#include "cli/RenderWorker.h"
#include "core/MallocArena.h"
#include "core/Version.h"

namespace {

// One row of the command table: the word typed first, the function that gets the arguments after
// it, and its line in the overview.
struct Command {
  const char* Name;
  int (*Run)(CommandArguments);
  const char* Summary;  // null for a command that is not listed
};

// Both PrintOverview and the lookup in main walk this table, so a new command needs only a row
// here, and the order of the rows is the order of the listing.
const Command kCommands[] = {
    {"info", RunInfo, "what a load of the archive finds (--json for JSON)"},
    {"render", RunRender, "draw the vehicle into a PNG, JPEG or BMP picture"},
    {"thumbnails", RunThumbnails, "one framed PNG picture per archive"},
    {"export", RunExport, "write the vehicle as the view shows it as glTF 2.0 (.glb, .gltf)"},
    {"pack", RunPack, "write a glTF file, such as an edited export, as a vehicle archive"},
    {kRenderWorkerCommand, RunRenderWorker, nullptr},
};

// Goes to stdout when the user asked for it and to stderr after a mistake, so that a script
// reading stdout does not take it for output.
void PrintOverview(FILE* out) {
  std::fprintf(out, "Usage: %s COMMAND [options]\n\nCommands:\n", kToolName);
  for (const Command& command : kCommands)
    if (command.Summary) std::fprintf(out, "  %-12s %s\n", command.Name, command.Summary);
  std::fprintf(out, "\n'%s COMMAND --help' lists the options of a command; '%s --version'\n"
                   "prints the version.\n", kToolName, kToolName);
}

// Turns exceptions into exit statuses. UsageError has its own handler, ahead of the general one,
// because its message names the command and points to its --help.
int RunCommand(const Command& command, CommandArguments arguments) {
  try {
    return command.Run(arguments);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s %s: %s\nTry '%s %s --help'.\n", kToolName, command.Name, error.what(),
                 kToolName, command.Name);
    return kBadUsage;
  } catch (const std::exception& error) {
    return ReportCommandError(error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the arguments are even collected, because the heap settings have to be in place
  // before any thread starts.
  UseOneMallocArena();
  UseBinaryStandardStreams();
  // The list begins with the command, not with the program's own path.
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  if (arguments.empty()) {
    PrintOverview(stderr);
    return kBadUsage;
  }
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    PrintOverview(stdout);
    return kSuccess;
  }
  if (arguments[0] == "--version") {
    std::printf("%s %s\n", kToolName, kKarveloVersion);
    return kSuccess;
  }
  // Names must match whole. For "info a.zip --json" RunInfo gets "a.zip" and "--json", without the
  // command's own name.
  for (const Command& command : kCommands)
    if (arguments[0] == command.Name)
      return RunCommand(command, CommandArguments(arguments).subspan(1));
  // Reached only when no row of the table matched.
  std::fprintf(stderr, "%s: unknown command \"%s\"\n\n", kToolName, arguments[0].c_str());
  PrintOverview(stderr);
  return kBadUsage;
}
