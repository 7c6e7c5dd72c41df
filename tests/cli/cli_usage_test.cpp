// What the tool itself prints and returns for bad usage: status 2, the
// reason after the command's name and a pointer to --help on stderr; the
// overview without a command. The reasons are tested in-process.
#include "CliRun.h"
#include "core/Version.h"

namespace {

// Starts the built tool with RunCli and checks what a user sees: the exit status and which of the
// two streams the text goes to. Bad usage gives status 2 with all text on stderr, while help and
// version that were asked for give status 0 with all text on stdout. Each test also checks that
// the other stream stays empty.
TEST(Usage, WithoutACommandTheOverviewGoesToStderr) {
  const CliResult result = RunCli({});
  EXPECT_EQ(result.Status, 2);
  // rfind from position 0 can match only at the start, so 0 means the text begins this way and
  // npos that it does not.
  EXPECT_EQ(result.Err.rfind("Usage: karvelo-cli COMMAND [options]\n", 0), 0u) << result.Err;
  EXPECT_EQ(result.Out, "");
}

TEST(Usage, AnUnknownCommandIsNamed) {
  const CliResult result = RunCli({"draw", "van.ar"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Err.rfind("karvelo-cli: unknown command \"draw\"\n\nUsage: karvelo-cli", 0), 0u)
      << result.Err;
  EXPECT_EQ(result.Out, "");
}

TEST(Usage, EachCommandNamesItselfAndPointsToItsHelp) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"info"}, "karvelo-cli info: no ARCHIVE given\nTry 'karvelo-cli info --help'.\n"},
      {{"render", "van.ar"}, "karvelo-cli render: no -o OUT given\nTry 'karvelo-cli render --help'.\n"},
      {{"thumbnails", "dir"},
       "karvelo-cli thumbnails: no -o OUTDIR given\nTry 'karvelo-cli thumbnails --help'.\n"},
      {{"export", "van.ar", "--all=yes"},
       "karvelo-cli export: --all takes no value\nTry 'karvelo-cli export --help'.\n"}};
  for (const auto& [arguments, err] : cases) {
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.Status, 2) << arguments[0];
    // Compared whole, so an extra line on stderr fails as well.
    EXPECT_EQ(result.Err, err);
    EXPECT_EQ(result.Out, "") << arguments[0];
  }
}

TEST(Overview, HelpNamesTheCommands) {
  const CliResult result = RunCli({"--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  // The two spaces before and the one after match a command's entry in the list, not the same word
  // inside a sentence.
  for (const char* command : {"info", "render", "thumbnails", "export"})
    EXPECT_NE(result.Out.find("  " + std::string(command) + " "), std::string::npos) << command;
}

TEST(Overview, VersionIsTheBuildsOwn) {
  const CliResult result = RunCli({"--version"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  // Built from the constant, so a new version number needs no change here.
  EXPECT_EQ(result.Out, std::string("karvelo-cli ") + kKarveloVersion + "\n");
}

TEST(Help, GoesToStdout) {
  const CliResult result = RunCli({"render", "-h"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  // Help is given although ARCHIVE and -o are absent, which would otherwise be a usage error.
  EXPECT_EQ(result.Out.rfind("Usage: karvelo-cli render ARCHIVE -o OUT [options]\n", 0), 0u);
}

}  // namespace
