// karvelo-cli render: one picture of a vehicle, headless.
#include "cli/Commands.h"
#include "cli/RenderOptions.h"

int RunRender(CommandArguments arguments) {
  const auto options = ParseCommandLine(arguments, RenderCommand());
  if (!options) return kSuccess;
  // The format and the settings are worked out before RenderScene, so a wrong option ends the
  // command before any drawing starts.
  const PictureFormat format = OutputFormatOf(*options);
  const RenderSettings settings = RenderSettingsOf(*options);

  const CImage picture = RenderScene(settings);
  if (const auto failure = WritePicture(options->Value("output"), format, ViewOf(picture)))
    throw KarveloError(*failure);
  return kSuccess;
}
