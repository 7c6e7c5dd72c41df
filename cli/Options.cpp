#include "cli/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> specs, const std::string& name) {
  for (const OptionSpec& spec : specs)
    if (name == spec.Name) return &spec;
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char letter) {
  for (const OptionSpec& spec : specs)
    if (spec.Short != 0 && spec.Short == letter) return &spec;
  return nullptr;
}

}  // namespace

std::string ParsedOptions::Value(const std::string& name, const std::string& fallback) const {
  const auto found = values_.find(name);
  return found == values_.end() ? fallback : found->second;
}

ParsedOptions ParseOptions(std::span<const std::string> arguments,
                           std::span<const OptionSpec> specs) {
  ParsedOptions parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parsed.Positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::string inlineValue;
    bool hasInlineValue = false;
    if (argument[1] == '-') {
      const size_t equals = argument.find('=');
      spec = FindLong(specs, argument.substr(2, equals == std::string::npos ? equals : equals - 2));
      hasInlineValue = equals != std::string::npos;
      if (hasInlineValue) inlineValue = argument.substr(equals + 1);
    } else if (argument.size() == 2) {
      spec = FindShort(specs, argument[1]);
    }
    if (!spec) throw UsageError("unknown option " + argument);

    if (!spec->Argument) {
      if (hasInlineValue) throw UsageError("--" + std::string(spec->Name) + " takes no value");
      parsed.Set(spec->Name, "");
    } else if (hasInlineValue) {
      parsed.Set(spec->Name, inlineValue);
    } else if (i + 1 < arguments.size()) {
      parsed.Set(spec->Name, arguments[++i]);
    } else {
      throw UsageError("--" + std::string(spec->Name) + " needs a value " + spec->Argument);
    }
  }
  return parsed;
}

std::string HelpText(const CommandSpec& command) {
  static constexpr OptionSpec kHelp{"help", nullptr, "show this help and exit", 'h'};
  constexpr size_t kColumn = 28;
  std::ostringstream text;
  text << "Usage: " << command.Usage << "\n\n" << command.Description << "\n\nOptions:\n";
  std::vector<OptionSpec> specs(command.Options.begin(), command.Options.end());
  specs.push_back(kHelp);
  for (const OptionSpec& spec : specs) {
    std::string left = spec.Short ? std::string("-") + spec.Short + ", " : "    ";
    left += "--" + std::string(spec.Name);
    if (spec.Argument) left += " " + std::string(spec.Argument);
    // A long option and its value push the help onto the next line.
    const std::string gap = left.size() < kColumn ? std::string(kColumn - left.size(), ' ')
                                                  : "\n" + std::string(kColumn + 2, ' ');
    text << "  " << left << gap << spec.Help << "\n";
  }
  return text.str();
}

std::optional<ParsedOptions> ParseCommandLine(std::span<const std::string> arguments,
                                              const CommandSpec& command) {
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
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw UsageError("--" + option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

float ParseNumber(const std::string& option, const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw UsageError("--" + option + " takes a number, not \"" + text + "\"");
  return value;
}
