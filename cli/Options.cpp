/*
 * Parses a sub-command's arguments against a table of option specs and prints its help from the
 * same table. ParseCommandLine looks for a help request first and otherwise passes everything to
 * ParseOptions, which stores values as text under the option's long name. Callers turn that text
 * into numbers later with ParseInteger and ParseNumber. Wrong input is reported by throwing
 * UsageError.
 */
#include "cli/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> optionSpecs, const std::string& name) {
  for (const OptionSpec& optionSpec : optionSpecs)
    if (name == optionSpec.Name) return &optionSpec;
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> optionSpecs, char letter) {
  for (const OptionSpec& optionSpec : optionSpecs)
    if (optionSpec.Short != 0 && optionSpec.Short == letter) return &optionSpec;
  return nullptr;
}

}  // namespace

std::string ParsedOptions::Value(const std::string& name, const std::string& fallback) const {
  const auto found = values_.find(name);
  return found == values_.end() ? fallback : found->second;
}

// Walks the arguments once. When an option is given twice, the later value replaces the earlier
// one.
ParsedOptions ParseOptions(std::span<const std::string> arguments,
                           std::span<const OptionSpec> optionSpecs) {
  ParsedOptions parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is too short to be an option and counts as positional, as does everything after
    // "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parsed.Positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* optionSpec = nullptr;
    std::string inlineValue;
    bool hasInlineValue = false;
    if (argument[1] == '-') {
      const size_t equals = argument.find('=');
      // For "--size=800x600" the equals sign is at 6, so 4 characters from position 2 give "size"
      // and the rest is the value. Only the first equals sign splits.
      optionSpec = FindLong(optionSpecs, argument.substr(2, equals == std::string::npos ? equals : equals - 2));
      hasInlineValue = equals != std::string::npos;
      if (hasInlineValue) inlineValue = argument.substr(equals + 1);
    } else if (argument.size() == 2) {
      optionSpec = FindShort(optionSpecs, argument[1]);
    }
    if (!optionSpec) throw UsageError("unknown option " + argument);

    if (!optionSpec->Argument) {
      if (hasInlineValue) throw UsageError("--" + std::string(optionSpec->Name) + " takes no value");
      parsed.Set(optionSpec->Name, "");
    } else if (hasInlineValue) {
      parsed.Set(optionSpec->Name, inlineValue);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it starts with, so "--yaw -30" works; advancing i
      // keeps it from being parsed again.
      parsed.Set(optionSpec->Name, arguments[++i]);
    } else {
      throw UsageError("--" + std::string(optionSpec->Name) + " needs a value " + optionSpec->Argument);
    }
  }
  return parsed;
}

std::string HelpText(const CommandSpec& command) {
  static constexpr OptionSpec kHelp{"help", nullptr, "show this help and exit", 'h'};
  constexpr size_t kColumn = 28;
  std::ostringstream text;
  text << "Usage: " << command.Usage << "\n\n" << command.Description << "\n\nOptions:\n";
  std::vector<OptionSpec> optionSpecs(command.Options.begin(), command.Options.end());
  // Help is added for display only: ParseCommandLine handles it, and ParseOptions does not know
  // it.
  optionSpecs.push_back(kHelp);
  for (const OptionSpec& optionSpec : optionSpecs) {
    std::string left = optionSpec.Short ? std::string("-") + optionSpec.Short + ", " : "    ";
    left += "--" + std::string(optionSpec.Name);
    // "-o, --output OUT" is 16 characters long and gets 12 spaces; with the indent of 2, help
    // starts after 30 columns, the same as on a wrapped line.
    if (optionSpec.Argument) left += " " + std::string(optionSpec.Argument);
    // A long option and its value push the help onto the next line.
    const std::string gap = left.size() < kColumn ? std::string(kColumn - left.size(), ' ')
                                                  : "\n" + std::string(kColumn + 2, ' ');
    text << "  " << left << gap << optionSpec.Help << "\n";
  }
  return text.str();
}

std::optional<ParsedOptions> ParseCommandLine(std::span<const std::string> arguments,
                                              const CommandSpec& command) {
  // Looking for help before parsing means it is shown even when other arguments are wrong or
  // incomplete.
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      std::fputs(HelpText(command).c_str(), stdout);
      return std::nullopt;
    }
  }
  return ParseOptions(arguments, command.Options);
}

int ParseInteger(const std::string& option, const std::string& text, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects
  // "12px". Empty text and numbers too large for an int come back as errors.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw UsageError("--" + option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

float ParseNumber(const std::string& option, const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw UsageError("--" + option + " takes a number, not \"" + text + "\"");
  return value;
}
