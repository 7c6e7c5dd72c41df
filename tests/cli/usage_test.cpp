// Bad usage, as each sub-command finds it before it reads anything (the
// archives named need not exist), and each command's --help.
#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "cli/Options.h"
#include "load/TextureDirectories.h"

namespace {

using Command = int (*)(CommandArguments);

// One bad command line and the whole message it must give. The comparison is exact, so rewording a
// message means changing its row here.
struct UsageCase {
  const char* Name;
  Command Run;
  std::vector<std::string> Arguments;
  std::string Error;
  // GoogleTest finds this friend through the argument's type and prints the command and its
  // arguments for a failed case.
  friend void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.Name << " " << ::testing::PrintToString(c.Arguments);
  }
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// Only UsageError is caught. An exception of another type, such as one from trying to open the
// missing archive, leaves the body and fails the test, so the usage check has to come first.
TEST_P(UsageTest, IsRefusedWithTheReason) {
  const UsageCase& c = GetParam();
  try {
    c.Run(c.Arguments);
    // Reached only when the command returns. A failing exit code is not enough; the error must be
    // thrown.
    ADD_FAILURE() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(error.what(), c.Error);
  }
}

// Built from the loader's own message, so render and export are held to its wording, with only the
// two option names put in front.
const std::string kPaintjobWithTextures =
    std::string("--textures with --paintjob: ") + kPaintjobFirstMessage;

// A second ARCHIVE is refused by name. Paintjobs count from 1, so 0 gets the same message as a
// word that is no number. --json is a plain switch, so even "=yes" is an error.
INSTANTIATE_TEST_SUITE_P(
    Info, UsageTest,
    ::testing::Values(
        UsageCase{"info", RunInfo, {}, "no ARCHIVE given"},
        UsageCase{"info", RunInfo, {"a.ar", "b.ar"}, "one ARCHIVE only, not also \"b.ar\""},
        UsageCase{"info", RunInfo, {"van.ar", "--colour"}, "unknown option --colour"},
        UsageCase{"info", RunInfo, {"van.ar", "--paintjob", "0"},
                  "--paintjob takes a whole number from 1 to 1000, not \"0\""},
        UsageCase{"info", RunInfo, {"van.ar", "--paintjob", "two"},
                  "--paintjob takes a whole number from 1 to 1000, not \"two\""},
        UsageCase{"info", RunInfo, {"van.ar", "--json=yes"}, "--json takes no value"}));

// Messages use the long option name, so a bare -o is reported as --output. A size is cut at its
// first x: "8x8x8" gives the sides "8" and "8x8", and the second is quoted as no whole number.
// "800" has no x at all and gets the message about the form instead. "+4C000" has six characters
// but a sign is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    Render, UsageTest,
    ::testing::Values(
        UsageCase{"render", RunRender, {"van.ar"}, "no -o OUT given"},
        UsageCase{"render", RunRender, {"van.ar", "-o"}, "--output needs a value OUT"},
        UsageCase{"render", RunRender, {"-o", "v.png"}, "no ARCHIVE given"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "van.gif"},
                  "OUT must end in .png, .jpg, .jpeg or .bmp: van.gif"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "van"},
                  "OUT must end in .png, .jpg, .jpeg or .bmp: van"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--format", "tiff"},
                  "--format takes png, jpeg or bmp"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--size", "800"},
                  "--size takes WIDTHxHEIGHT, not \"800\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--size", "0x600"},
                  "--size takes a whole number from 1 to 8192, not \"0\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--size", "9000x10"},
                  "--size takes a whole number from 1 to 8192, not \"9000\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--size", "8x8x8"},
                  "--size takes a whole number from 1 to 8192, not \"8x8\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--bg-colour", "green"},
                  "--bg-colour takes six hex digits RRGGBB, not \"green\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--bg-colour", "04C00"},
                  "--bg-colour takes six hex digits RRGGBB, not \"04C00\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--bg-colour", "+4C000"},
                  "--bg-colour takes six hex digits RRGGBB, not \"+4C000\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--yaw", "north"},
                  "--yaw takes a number, not \"north\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--distance", "far"},
                  "--distance takes a number, not \"far\""},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--textures", "t", "--dark"},
                  "--dark needs --night"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--dark"}, "--dark needs --night"},
        UsageCase{"render", RunRender, {"van.ar", "-o", "v.png", "--textures="},
                  "--textures needs a directory"},
        UsageCase{"render", RunRender,
                  {"van.ar", "-o", "v.png", "--textures", "t", "--paintjob", "2"},
                  kPaintjobWithTextures}));

// Here --size is one number up to 4096, not WIDTHxHEIGHT as for render, so "8x8" is refused whole.
INSTANTIATE_TEST_SUITE_P(
    Thumbnails, UsageTest,
    ::testing::Values(
        UsageCase{"thumbnails", RunThumbnails, {"-o", "out"}, "no DIR_OR_FILES given"},
        UsageCase{"thumbnails", RunThumbnails, {"dir"}, "no -o OUTDIR given"},
        UsageCase{"thumbnails", RunThumbnails, {"dir", "-o", "out", "--jobs", "0"},
                  "--jobs takes a whole number from 1 to 1024, not \"0\""},
        UsageCase{"thumbnails", RunThumbnails, {"dir", "-o", "out", "--size", "8x8"},
                  "--size takes a whole number from 1 to 4096, not \"8x8\""}));

// The ending alone is checked here, and the rule for --textures with --paintjob is the same as
// render's.
INSTANTIATE_TEST_SUITE_P(
    Export, UsageTest,
    ::testing::Values(
        UsageCase{"export", RunExport, {"van.ar"}, "no -o OUT given"},
        UsageCase{"export", RunExport, {"van.ar", "-o", "van.obj"},
                  "OUT must end in .glb or .gltf: van.obj"},
        UsageCase{"export", RunExport, {"-o", "van.glb"}, "no ARCHIVE given"},
        UsageCase{"export", RunExport,
                  {"van.ar", "-o", "van.glb", "--textures", "t", "--paintjob", "2"},
                  kPaintjobWithTextures}));

// A command with the options its help must mention. An option added to a command is covered only
// once it is added to its row.
struct HelpCase {
  const char* Name;
  Command Run;
  std::vector<std::string> Options;
  friend void PrintTo(const HelpCase& help, std::ostream* out) { *out << help.Name; }
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

// Both spellings must work as the only argument, so help has to be handled before the check for a
// missing ARCHIVE or OUT.
TEST_P(HelpTest, ListsTheOptions) {
  for (const char* help : {"--help", "-h"}) {
    ::testing::internal::CaptureStdout();
    // EXPECT lets the loop body go on to GetCapturedStdout. An ASSERT that failed here would
    // return with stdout still captured.
    EXPECT_EQ(GetParam().Run(std::vector<std::string>{help}), kSuccess);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // rfind from position 0 finds a match only at the very start, so the usage line must come
    // first.
    EXPECT_EQ(printed.rfind(std::string("Usage: karvelo-cli ") + GetParam().Name + " ", 0), 0u)
        << printed;
    // The space after the option keeps a longer name with the same beginning from counting as a
    // match.
    for (const std::string& option : GetParam().Options)
      EXPECT_NE(printed.find(option + " "), std::string::npos) << option;
  }
}

// The last argument names each test after its command. GoogleTest needs such names to be unique,
// which holds here with one row per command; the usage suites repeat theirs and keep the default
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTest,
    ::testing::Values(HelpCase{"info", RunInfo, {"--json", "--model", "--trailer", "--paintjob", "--help"}},
                      HelpCase{"render", RunRender,
                               {"--output", "--format", "--size", "--model", "--trailer",
                                "--paintjob", "--textures", "--night", "--dark", "--no-light",
                                "--axis", "--background", "--solid", "--bg-colour", "--yaw",
                                "--pitch", "--distance", "--fit", "--help"}},
                      HelpCase{"thumbnails", RunThumbnails, {"--output", "--size", "--jobs", "--help"}},
                      HelpCase{"export", RunExport,
                               {"--output", "--model", "--trailer", "--paintjob", "--textures",
                                "--night", "--all", "--help"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
