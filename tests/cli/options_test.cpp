// Long options: parsing, values and their errors, and the --help text.
#include <gtest/gtest.h>

#include <map>

#include "cli/Options.h"

namespace {

// A null value name makes an option a flag that takes no value; otherwise the name is what an
// error shows, as in "--output needs a value OUT". The last field is the one-letter form, which
// model and trailer go without.
const OptionSpec kSpecs[] = {
    {"model", "NAME", "the model"},
    {"trailer", nullptr, "the trailer"},
    {"output", "OUT", "the file", 'o'},
};

struct ParseCase {
  std::vector<std::string> Arguments;
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Values;
  std::string Error;  // the UsageError's text; empty when parsing succeeds
  friend void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Arguments);
  }
};

class ParseOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptionsTest, GivesPositionalsAndValuesOrTheError) {
  const ParseCase& c = GetParam();
  try {
    const ParsedOptions parsed = ParseOptions(c.Arguments, kSpecs);
    ASSERT_EQ(c.Error, "") << "no error";
    EXPECT_EQ(parsed.Positional, c.Positional);
    // Every known option is asked for, not only those the case names, so one set by mistake fails
    // too. "unset" must come back only for an option not given: "--model=" gives an empty value,
    // not the fallback.
    for (const OptionSpec& option : kSpecs) {
      const auto value = c.Values.find(option.Name);
      EXPECT_EQ(parsed.Has(option.Name), value != c.Values.end()) << option.Name;
      EXPECT_EQ(parsed.Value(option.Name, "unset"), value == c.Values.end() ? "unset" : value->second)
          << option.Name;
    }
  } catch (const UsageError& error) {
    // When the case expects success, Error is empty and the exception's message fails the
    // comparison.
    EXPECT_EQ(error.what(), c.Error);
  }
}

// Only the first "=" splits, so "--model=a=b" gives "a=b", and the last of a repeated option wins.
// "--" is dropped and turns the rest into positionals, while a lone "-" is one itself. The short
// form takes its value only as the next argument, and the error for a missing value names the long
// form.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOptionsTest,
    ::testing::Values(
        ParseCase{{}, {}, {}, ""},
        ParseCase{{"van.ar", "bus.ar"}, {"van.ar", "bus.ar"}, {}, ""},
        ParseCase{{"--model", "bus", "van.ar", "--trailer"},
                  {"van.ar"},
                  {{"model", "bus"}, {"trailer", ""}},
                  ""},
        ParseCase{{"--model=a=b"}, {}, {{"model", "a=b"}}, ""},
        ParseCase{{"--model="}, {}, {{"model", ""}}, ""},
        ParseCase{{"-o", "x.png"}, {}, {{"output", "x.png"}}, ""},
        // A value is taken as it stands, even when it looks like an option.
        ParseCase{{"--model", "--trailer"}, {}, {{"model", "--trailer"}}, ""},
        ParseCase{{"--model", "a", "--model", "b"}, {}, {{"model", "b"}}, ""},
        ParseCase{{"-", "--", "--trailer", "-o"}, {"-", "--trailer", "-o"}, {}, ""},
        ParseCase{{"--colour"}, {}, {}, "unknown option --colour"},
        ParseCase{{"--colour=red"}, {}, {}, "unknown option --colour=red"},
        ParseCase{{"-x"}, {}, {}, "unknown option -x"},
        ParseCase{{"-ox.png"}, {}, {}, "unknown option -ox.png"},
        ParseCase{{"--output"}, {}, {}, "--output needs a value OUT"},
        ParseCase{{"van.ar", "-o"}, {}, {}, "--output needs a value OUT"},
        ParseCase{{"--trailer=yes"}, {}, {}, "--trailer takes no value"},
        ParseCase{{"--trailer="}, {}, {}, "--trailer takes no value"}));

struct IntegerCase {
  std::string Text;
  int Value;  // 0: refused
};

TEST(ParseInteger, TakesWholeNumbersInRangeOnly) {
  // 0 can mark a refusal because the range starts at 1. The last text is too large for a 32-bit
  // int and must be refused, not wrapped into the range; a sign, a blank or a fraction is refused
  // as well.
  const IntegerCase cases[] = {{"1", 1},  {"1000", 1000}, {"42", 42},         {"0", 0},
                               {"1001", 0}, {"-1", 0},    {"+1", 0},          {"1.0", 0},
                               {" 1", 0}, {"1 ", 0},      {"", 0},            {"two", 0},
                               {"0x10", 0}, {"99999999999", 0}};
  for (const IntegerCase& c : cases) {
    try {
      EXPECT_EQ(ParseInteger("paintjob", c.Text, 1, 1000), c.Value) << c.Text;
      EXPECT_NE(c.Value, 0) << c.Text;
    } catch (const UsageError& error) {
      EXPECT_EQ(c.Value, 0) << c.Text;
      EXPECT_EQ(error.what(),
                "--paintjob takes a whole number from 1 to 1000, not \"" + c.Text + "\"");
    }
  }
}

struct NumberCase {
  std::string Text;
  // Optional, unlike the integer cases, because 0 is a value that must be accepted.
  std::optional<float> Value;  // none: refused
};

TEST(ParseNumber, TakesFiniteNumbersOnly) {
  // "1e99" is beyond the range of a float, and "inf" and "nan" can be read as numbers but aren't
  // finite. A leading minus is taken, a leading plus isn't.
  const NumberCase cases[] = {{"145", 145.0f},  {"-7.5", -7.5f}, {"0", 0.0f},
                              {"1e2", 100.0f},  {".5", 0.5f},    {"north", std::nullopt},
                              {"", std::nullopt}, {"1x", std::nullopt}, {"inf", std::nullopt},
                              {"nan", std::nullopt}, {"1e99", std::nullopt}, {"+1", std::nullopt}};
  for (const NumberCase& c : cases) {
    try {
      const float value = ParseNumber("yaw", c.Text);
      // Fatal, so that the next line never reads an empty optional.
      ASSERT_TRUE(c.Value) << c.Text << " gave " << value;
      EXPECT_EQ(value, *c.Value) << c.Text;
    } catch (const UsageError& error) {
      EXPECT_FALSE(c.Value) << c.Text;
      EXPECT_EQ(error.what(), "--yaw takes a number, not \"" + c.Text + "\"");
    }
  }
}

// The list has no help option: the last line of the expected text, "-h, --help", comes from
// HelpText itself.
const OptionSpec kHelpSpecs[] = {
    {"output", "OUT", "the file to write", 'o'},
    {"trailer", nullptr, "load the trailer"},
    {"textures-directory", "DIRECTORY", "a long one"},
};
const CommandSpec kCommand{"tool run ARCHIVE", "Runs the tool.", kHelpSpecs};

// Help starts in one column; an option too long for it puts its help below.
TEST(HelpText, ListsEveryOptionAndHelpInOneColumn) {
  // Help starts after 30 characters. "--textures-directory DIRECTORY" with its indent of six takes
  // 36, so its help goes on the next line. Options without a letter are indented so that the long
  // names line up.
  EXPECT_EQ(HelpText(kCommand),
            "Usage: tool run ARCHIVE\n"
            "\n"
            "Runs the tool.\n"
            "\n"
            "Options:\n"
            "  -o, --output OUT            the file to write\n"
            "      --trailer               load the trailer\n"
            "      --textures-directory DIRECTORY\n"
            "                              a long one\n"
            "  -h, --help                  show this help and exit\n");
}

struct CommandLineCase {
  std::vector<std::string> Arguments;
  bool Help;
};

// --help or -h anywhere before "--" prints the help and parses nothing, so
// that a bad option beside it is no error.
TEST(ParseCommandLine, HelpBeforeTheEndOfOptionsWins) {
  const CommandLineCase cases[] = {{{"--help"}, true},
                                   {{"van.ar", "-h"}, true},
                                   {{"--colour", "--help"}, true},
                                   {{"--", "--help"}, false},
                                   {{"van.ar", "--trailer"}, false}};
  for (const CommandLineCase& c : cases) {
    ::testing::internal::CaptureStdout();
    const auto parsed = ParseCommandLine(c.Arguments, kCommand);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // An empty result means that the help was shown, and then stdout holds exactly that text;
    // otherwise nothing may be printed.
    EXPECT_EQ(!parsed, c.Help) << ::testing::PrintToString(c.Arguments);
    EXPECT_EQ(printed, c.Help ? HelpText(kCommand) : "");
  }
  // After "--" the help option is a plain argument; the marker itself isn't kept.
  EXPECT_EQ(ParseCommandLine(std::vector<std::string>{"--", "--help"}, kCommand)->Positional,
            std::vector<std::string>{"--help"});
}

}  // namespace
