/*
 * Runs a load through the viewer session with the answers fixed beforehand, then checks that the
 * result is what was asked for. The interaction object answers the questions during the load. The
 * checks afterwards catch what those answers could not: a failed load, another model, or a
 * paintjob that was not on offer. Warnings are printed once the checks have passed, since each
 * check throws.
 */
#include "cli/VehicleLoad.h"

#include <algorithm>
#include <filesystem>

#include "cli/Diagnostics.h"
#include "cli/Options.h"
#include "cli/VehicleOptions.h"
#include "core/Errors.h"
#include "core/Text.h"

namespace {

// The window only ever opens files; anything else (a directory, a pipe)
// fails as a file that cannot be opened, before a reader could block on it.
void RequireRegularFile(const std::string& archive) {
  std::error_code error;
  // With an error code, a missing file gives false here instead of a filesystem exception.
  if (!std::filesystem::is_regular_file(archive, error))
    throw LoadFailure(archive, FileOpenError(archive).what());
}

void RequireChosenPaintjob(const std::string& archive, const CLoadedSlot& slot,
                           const VehicleChoice& choice, const CliInteraction& ui, bool dashboard) {
  // 1 is the default and asks for nothing special, so it passes even for a vehicle without
  // paintjobs.
  if (choice.Paintjob == 1) return;
  // The window never asks for a paintjob while a dashboard loads.
  if (dashboard) throw UsageError("--paintjob: a dashboard has no paintjob choice");
  const int count = slot.Model.PaintjobCount();
  // No request means the load never asked, so the choice had no effect. Choosing 3 of 2 fails as
  // well. A count of 0 is reported as 1, the one look the vehicle has.
  if (ui.PaintjobRequests.empty() || choice.Paintjob > count) {
    throw LoadFailure(archive, "Paintjob " + std::to_string(choice.Paintjob) +
                                   " is not offered (the vehicle offers " +
                                   std::to_string(std::max(count, 1)) + ")");
  }
}

// What a load that loaded must still have given: the chosen model.
void RequireChosenModel(const std::string& archive, const LoadResult& loaded,
                        const VehicleChoice& choice) {
  if (loaded.Failure) throw LoadFailure(archive, loaded.Failure.Text);
  // Also covers a load that never called ChooseModel, where the wanted name was not looked up.
  if (!choice.Model.empty() && loaded.Report.ModelName != AsciiLower(choice.Model))
    throw LoadFailure(archive, "No model \"" + AsciiLower(choice.Model) + "\" in archive");
}

}  // namespace

CliInteraction::CliInteraction(const VehicleChoice& choice)
    : wantedModel_(AsciiLower(choice.Model)) {
  TrailerAnswer = choice.Trailer;
  // The option counts from 1, the dialog's answer from 0.
  PaintjobChoice = choice.Paintjob - 1;
}

int CliInteraction::ChooseModel(const std::vector<std::string>& rows) {
  ScriptedInteraction::ChooseModel(rows);
  if (wantedModel_.empty()) return 0;
  // Rows are matched whole: "Van" was lowered to "van" and finds only geometry/van.pkg.
  const std::string wantedRow = "geometry/" + wantedModel_ + ".pkg";
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == wantedRow) return static_cast<int>(i);
  throw KarveloError("No model \"" + wantedModel_ + "\" in archive");
}

LoadResult LoadVehicle(ViewerSession& session, const std::string& archive,
                       const VehicleChoice& choice, CliInteraction& ui) {
  RequireRegularFile(archive);
  const LoadResult loaded = session.Open(archive, ui);
  RequireChosenModel(archive, loaded, choice);
  // Comes after the model check, because it reads the slot that a successful load has filled.
  RequireChosenPaintjob(archive, session.Vehicle(), choice, ui, loaded.Dashboard);
  PrintArchiveWarnings(archive, loaded.UnreadEntries);
  return loaded;
}

LoadResult LoadBackground(ViewerSession& session, const std::string& archive) {
  // An interaction of its own, so the vehicle's choices do not answer for the background. Its
  // messages are printed here for that reason, while LoadVehicle leaves them in the caller's `ui`.
  CliInteraction ui(VehicleChoice{});
  RequireRegularFile(archive);
  const LoadResult loaded = session.OpenBackground(archive, ui);
  RequireChosenModel(archive, loaded, VehicleChoice{});
  PrintArchiveWarnings(archive, loaded.UnreadEntries);
  PrintArchiveMessages(archive, ui.Messages);
  return loaded;
}

void LoadDirectoryTextures(ViewerSession& session, const TextureChoice& choice,
                           UserInteraction& ui) {
  if (choice.Directory.empty()) return;
  // Set first, as the reload takes no directory itself.
  session.SetTexturesDirectory(choice.Directory);
  session.ReloadTextures(choice.Night, ui);
}
