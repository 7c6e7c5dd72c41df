/*
 * Defines the render command's options and turns the parsed text into RenderSettings.
 * OutputFormatOf and RenderSettingsOf are the two entry points, each reading the same
 * ParsedOptions; the small parsers between them handle size, colour and optional numbers. Bad
 * values and combinations end in UsageError.
 */
#include "cli/RenderOptions.h"

#include <charconv>

#include "cli/VehicleOptions.h"

namespace {

constexpr int kLargestSide = 8192;

const std::vector<OptionSpec>& RenderOptions() {
  // Built once by the lambda and kept for the program's life, since RenderCommand's spec refers to
  // it through a span. The order here is the order in the help text.
  static const std::vector<OptionSpec> optionSpecs = [] {
    std::vector<OptionSpec> specs = WithVehicleOptions({
        {"output", "OUT", "the picture to write: .png, .jpg/.jpeg (quality 100) or .bmp", 'o'},
        {"format", "FORMAT", "png, jpeg or bmp, whatever OUT's name ends in"},
        {"size", "WxH", "the picture's size in pixels (default 800x600)"},
        kTexturesOption,
    });
    for (const ViewCheckBox& box : kViewCheckBoxes) specs.push_back(ViewCheckBoxOption(box.Flag));
    specs.insert(specs.end(),
                 {
                     kBackgroundOption,
                     {"bg-colour", "RRGGBB", "the background colour in hex (default 004C00)"},
                     {"yaw", "DEGREES", "turn about the vertical axis (default 145, a dashboard 0)"},
                     {"pitch", "DEGREES", "tilt (default 20)"},
                     {"distance", "D", "the camera's depth; more negative is farther (default -7)"},
                     {"fit", nullptr, "place the camera so that the vehicle fills the picture"},
                 });
    return specs;
  }();
  return optionSpecs;
}

// Keeps "not given" apart from a given 0, so an absent option does not pass for a real angle or
// distance.
std::optional<float> OptionalNumber(const ParsedOptions& options, const std::string& name) {
  if (!options.Has(name)) return std::nullopt;
  return ParseNumber(name, options.Value(name));
}

}  // namespace

const CommandSpec& RenderCommand() {
  static const CommandSpec command{
      "karvelo-cli render ARCHIVE -o OUT [options]",
      "Loads the archive as the viewer does and draws one picture offscreen, with the\n"
      "view's start settings unless options change them. Objects the object list starts\n"
      "unchecked (lights, mirrors, sirens, the hitch) are not drawn. Camera options apply\n"
      "after the load; without them and without --fit the camera is the view's reset\n"
      "camera.",
      RenderOptions()};
  return command;
}

PictureFormat OutputFormatOf(const ParsedOptions& options) {
  if (!options.Has("output")) throw UsageError("no -o OUT given");
  const std::string output = options.Value("output");
  // --format wins over the file name, so "-o out.dat --format png" is accepted.
  const auto format = options.Has("format") ? PictureFormatNamed(options.Value("format"))
                                            : PictureFormatOf(output);
  if (!format) {
    throw UsageError(options.Has("format")
                         ? "--format takes png, jpeg or bmp"
                         : "OUT must end in .png, .jpg, .jpeg or .bmp: " + output);
  }
  return *format;
}

void ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first lower-case x: "800x600" gives 800 and 600. For "800x600x2" the height text
  // is "600x2", which ParseInteger rejects, as it does the empty text after "800x".
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError("--size takes WIDTHxHEIGHT, not \"" + text + "\"");
  width = ParseInteger("size", text.substr(0, x), 1, kLargestSide);
  height = ParseInteger("size", text.substr(x + 1), 1, kLargestSide);
}

uint32_t ParseColour(const std::string& text) {
  uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // The length check is needed because from_chars would also take shorter hex numbers such as
  // "FFF".
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
    throw UsageError("--bg-colour takes six hex digits RRGGBB, not \"" + text + "\"");
  // Swaps red and blue so that red ends up in the lowest byte: FF8000 becomes 0x0080FF.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

RenderSettings RenderSettingsOf(const ParsedOptions& options) {
  RenderSettings settings;
  settings.Archive = TheArchive(options);
  settings.Choice = VehicleChoiceOf(options);
  if (options.Has("size")) ParseSize(options.Value("size"), settings.Width, settings.Height);
  // Takes the vehicle choice as input, so Choice must be filled in first.
  settings.Textures = TextureChoiceOf(options, settings.Choice);
  settings.Controls = CommandLineControls([&](const char* flag) { return options.Has(flag); });
  settings.Background = options.Value("background");
  // Must follow the assignment of Controls, which would otherwise overwrite the colour.
  if (options.Has("bg-colour")) settings.Controls.Colour = ParseColour(options.Value("bg-colour"));
  settings.Fit = options.Has("fit");
  settings.Yaw = OptionalNumber(options, "yaw");
  settings.Pitch = OptionalNumber(options, "pitch");
  settings.Distance = OptionalNumber(options, "distance");

  // Checked against the finished controls, since DarkEnabled decides from them whether --dark can
  // apply.
  if (options.Has("dark") && !DarkEnabled(settings.Controls))
    throw UsageError("--dark needs --night");
  return settings;
}
