#pragma once
// Long options of one sub-command: parsing, values, and the --help text.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Errors.h"

// The command line asks for something the tool cannot do; exit status 2.
class UsageError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

struct OptionSpec {
  const char* Name;      // without the leading "--"
  const char* Argument;  // the value's placeholder; null for a flag
  const char* Help;
  char Short = 0;  // a one-letter alias, or 0
};

class ParsedOptions {
 public:
  std::vector<std::string> Positional;

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The value given, or `fallback` when the option is absent.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }

 private:
  std::map<std::string, std::string> values_;
};

// "--name value", "--name=value", "-x value" and flags; "--" ends the
// options. Throws UsageError for an unknown option or a missing value.
ParsedOptions ParseOptions(std::span<const std::string> arguments,
                           std::span<const OptionSpec> optionSpecs);

struct CommandSpec {
  const char* Usage;
  const char* Description;
  std::span<const OptionSpec> Options;
};

// The usage line, the description and one line per option, --help included.
std::string HelpText(const CommandSpec& command);

// Parses a sub-command's arguments; with "--help" or "-h" before any "--",
// prints the help on stdout and returns nothing.
std::optional<ParsedOptions> ParseCommandLine(std::span<const std::string> arguments,
                                              const CommandSpec& command);

// Value parsers; each throws UsageError naming the option on a bad value.
int ParseInteger(const std::string& option, const std::string& text, int min, int max);
float ParseNumber(const std::string& option, const std::string& text);
