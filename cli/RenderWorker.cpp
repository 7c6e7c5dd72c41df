/*
 * Keeps one renderer alive across many pictures, fed by requests on stdin. The loop at the bottom
 * reads an archive and a picture path, hands both to a worker and writes the exit status back. The
 * worker turns each request into a full render command line, so parsing and errors follow render's
 * own path. What is shared between requests is the view, made on first need, and a forwarder that
 * points the renderer's messages at the current archive.
 */
#include "cli/RenderWorker.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "cli/Diagnostics.h"
#include "cli/Options.h"
#include "cli/RenderOptions.h"
#include "cli/SceneRender.h"

namespace {

// The renderer lives on across archives; its messages belong to the one
// being drawn.
class CurrentArchiveInteraction : public UserInteraction {
 public:
  UserInteraction* Archive = nullptr;

  void ShowMessage(const std::string& text) override { Archive->ShowMessage(text); }
  bool AskYesNo(const std::string& question) override { return Archive->AskYesNo(question); }
  int ChooseModel(const std::vector<std::string>& rows) override {
    return Archive->ChooseModel(rows);
  }
  int ChoosePaintjob(int current, int count) override {
    return Archive->ChoosePaintjob(current, count);
  }
};

class Worker {
 public:
  explicit Worker(CommandArguments options) : arguments_(options.begin(), options.end()) {}

  // The exit status render would end with, its messages on stderr.
  int Draw(const std::string& archive, const std::string& picture) {
    try {
      // A fresh copy each time, since every request appends its own output and archive to the
      // fixed arguments.
      std::vector<std::string> arguments = arguments_;
      arguments.insert(arguments.end(), {"-o", picture, "--", archive});
      const auto options = ParseCommandLine(arguments, RenderCommand());
      if (!options) return kSuccess;
      const PictureFormat format = OutputFormatOf(*options);
      const RenderSettings settings = RenderSettingsOf(*options);
      CliInteraction ui(settings.Choice);
      // Points at this call's local `ui`, so it has to be set before the renderer is used again.
      current_.Archive = &ui;
      // A context that could not be made is tried again with the next
      // archive, as a render of its own would.
      if (!view_) view_.emplace(settings.Width, settings.Height, &current_);
      const CImage image = RenderSceneIn(*view_, settings, ui);
      if (const auto failure = WritePicture(picture, format, ViewOf(image)))
        throw KarveloError(*failure);
      return kSuccess;
    } catch (const std::exception& error) {
      return ReportCommandError(error);
    }
  }

 private:
  std::vector<std::string> arguments_;
  CurrentArchiveInteraction current_;
  // Declared after `current_` and so destroyed before it: the view was given a pointer to it.
  std::optional<COffscreenView> view_;
};

bool ReadField(std::string& field) {
  // A field that ends with the input instead of a NUL sets eof and is refused, so a request cut
  // short is not drawn.
  return std::getline(std::cin, field, '\0') && !std::cin.eof();
}

}  // namespace

std::string RenderWorkerRequest(const std::string& archive, const std::string& picture) {
  std::string request = archive;
  request += '\0';
  request += picture;
  request += '\0';
  return request;
}

int RunRenderWorker(CommandArguments arguments) {
  Worker worker(arguments);
  std::string archive;
  std::string picture;
  while (ReadField(archive) && ReadField(picture)) {
    const int status = worker.Draw(archive, picture);
    // The NUL goes through %c because one inside the format string would end it. The flush is
    // needed as the loop next blocks on stdin, with the answer still in the buffer.
    std::fprintf(stdout, "%c%d\n", '\0', status);
    std::fflush(stdout);
  }
  return kSuccess;
}
