// Bad usage exits 2 and points to --help; --help lists each command's options.
#include "CliRun.h"

namespace {

class UsageTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageTest, ExitsTwo) {
  const CliResult result = RunCli(GetParam());
  EXPECT_EQ(result.Status, 2) << result.Err;
  EXPECT_NE(result.Err.find("--help"), std::string::npos) << result.Err;
  EXPECT_EQ(result.Out, "");
}

// The archive need not exist: usage is checked before anything is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageTest,
    ::testing::Values(
        std::vector<std::string>{}, std::vector<std::string>{"draw", "van.ar"},
        std::vector<std::string>{"info"}, std::vector<std::string>{"info", "a.ar", "b.ar"},
        std::vector<std::string>{"info", "van.ar", "--colour"},
        std::vector<std::string>{"info", "van.ar", "--paintjob", "0"},
        std::vector<std::string>{"info", "van.ar", "--paintjob", "two"},
        std::vector<std::string>{"info", "van.ar", "--json=yes"},
        std::vector<std::string>{"render", "van.ar"},
        std::vector<std::string>{"render", "van.ar", "-o"},
        std::vector<std::string>{"render", "van.ar", "-o", "van.gif"},
        std::vector<std::string>{"render", "van.ar", "-o", "van"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--format", "tiff"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--size", "800"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--size", "0x600"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--size", "9000x10"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--bg-colour", "green"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--bg-colour", "04C00"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--yaw", "north"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--textures", "t", "--dark"},
        std::vector<std::string>{"render", "van.ar", "-o", "v.png", "--textures", "t", "--paintjob",
                                 "2"},
        std::vector<std::string>{"thumbnails", "-o", "out"},
        std::vector<std::string>{"thumbnails", "dir"},
        std::vector<std::string>{"thumbnails", "dir", "-o", "out", "--jobs", "0"},
        std::vector<std::string>{"thumbnails", "dir", "-o", "out", "--size", "8x8"}));

struct HelpCase {
  std::string Command;
  std::vector<std::string> Options;
  friend void PrintTo(const HelpCase& help, std::ostream* out) { *out << help.Command; }
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, ListsTheOptions) {
  for (const char* help : {"--help", "-h"}) {
    const CliResult result = RunCli({GetParam().Command, help});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    for (const std::string& option : GetParam().Options)
      EXPECT_NE(result.Out.find(option + " "), std::string::npos) << option;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTest,
    ::testing::Values(HelpCase{"info", {"--json", "--model", "--trailer", "--paintjob", "--help"}},
                      HelpCase{"render",
                               {"--output", "--format", "--size", "--model", "--trailer",
                                "--paintjob", "--textures", "--night", "--dark", "--no-light",
                                "--axis", "--background", "--solid", "--bg-colour", "--yaw",
                                "--pitch", "--distance", "--fit", "--help"}},
                      HelpCase{"thumbnails", {"--output", "--size", "--jobs", "--help"}}),
    [](const auto& info) { return info.param.Command; });

TEST(Overview, HelpNamesTheCommands) {
  const CliResult result = RunCli({"--help"});
  EXPECT_EQ(result.Status, 0);
  for (const char* command : {"info", "render", "thumbnails"})
    EXPECT_NE(result.Out.find(command), std::string::npos) << command;
}

}  // namespace
