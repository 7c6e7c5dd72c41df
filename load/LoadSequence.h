#pragma once
// The load of one vehicle archive into one model slot, as a sequence of
// named steps. It runs without any toolkit: everything it needs from the
// window comes through UserInteraction and LoadHost.

#include <string>
#include <vector>

#include "core/UserInteraction.h"
#include "model/Uni3d.h"

// The window state that a load reads and writes.
struct ViewerState {
  bool DebugMode = false;
  bool DashMode = false;
  int PaintjobIndex = 0;
  std::string ArchivePath;  // the archive opened last, in either slot
};

// What a load asks of the window beyond questions and messages.
class LoadHost {
 public:
  virtual ~LoadHost() = default;
  // Sets Busy, shows "Please wait..." and lets pending events run once.
  virtual void BeginBusy() = 0;
  // Clears Busy and hides "Please wait...".
  virtual void EndBusy() = 0;
  virtual void SetCameraRotY(float degrees) = 0;
  virtual void SetDepthTest(bool enabled) = 0;
  // The texture stage for the model just loaded.
  virtual void LoadTextures(C3DModel& model, int slot) = 0;
};

// What a load found, for those who report on archives.
struct LoadReport {
  std::vector<std::string> Models;  // rows of the "Select model" window
  std::string ModelName;            // before any "_trailer" is appended
  bool TrailerLoaded = false;
  std::string DashboardEntry;       // the parameter entry read, when found
  std::vector<std::string> TransformEntries;
};

inline constexpr const char* kNoPkgMessage = "No PKG in archive";
inline constexpr const char* kTrailerQuestion = "Do you want to load trailer?";

// Loads the archive named by state.ArchivePath into `model`; returns the
// polygon count, 0 when nothing was loaded. Errors of the layers below end
// the load with Busy cleared and travel on to the caller.
int LoadModel(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui, LoadHost& host,
              LoadReport* report = nullptr);
