#pragma once
// One viewer's models and choices, and what a person can do with them: the
// window and the command-line tool both drive one. Each slot keeps the
// archive bytes it was loaded from, so that the paintjob choice and the
// export read the version of the file the view shows, whatever happened to
// the file since.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/UserInteraction.h"
#include "load/LoadedSlot.h"
#include "load/TextureDecoding.h"
#include "model/ViewRules.h"

inline constexpr const char* kArchiveStage = "archive";

using ArchiveBytes = ArchiveSourcePtr;
// The bytes of the archive at a path; raises when they cannot be had.
using ArchiveReader = std::function<ArchiveBytes(const std::string& path)>;

// The file's bytes as they are, read whole; raises FileOpenError.
ArchiveBytes ReadArchiveFile(const std::string& path);
// The file, read in pieces as loads want them (ArchiveFromFile): a session
// that loads once and lets go holds no more of it than a load is using.
ArchiveBytes ReadArchivePieces(const std::string& path);

class ViewerSession {
 public:
  // Without `load`, the core's load sequence runs.
  explicit ViewerSession(ArchiveReader read = ReadArchiveFile, SlotLoad load = {});
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  bool DebugMode = false;  // a "DEBUG: " message after every load stage
  // Check: loads only learn what the pictures would be (a report); the slots
  // stay without them.
  PictureWork Pictures = PictureWork::Decode;
  // Told true when a load or a paintjob choice starts to change a slot and
  // false when it ends, on every way out. May be empty.
  std::function<void(bool busy)> SetBusy;
  // Told the stage a load has reached: kArchiveStage, then the load
  // sequence's. May be empty.
  std::function<void(const char* stage)> Progress;
  // Runs what a load changes of the slots and the choices. A load is made
  // beside the slot it replaces and changes nothing until it has ended, so
  // that it can run on a thread of its own while the view draws the slots
  // from another: this then runs the change on the view's thread. Runs it in
  // place when empty.
  std::function<void(const std::function<void()>& change)> RunOnViewThread;
  // Told on the load's thread as a load keeps each picture in the slot it
  // fills (CLoadedSlot::PictureKept), with that slot's index. May be empty.
  std::function<void(int slot, size_t material, CImage& picture)> PictureKept;

  // Loads the archive at `path` into the vehicle slot, or the background
  // slot. The result says why nothing was loaded, a file that cannot be
  // read included; the caller shows it. A load that fails leaves the slot
  // as it was; every load that begins starts over with the first paintjob.
  LoadResult Open(const std::string& path, UserInteraction& ui);
  LoadResult OpenBackground(const std::string& path, UserInteraction& ui);
  // Empties the slot; its archive is let go.
  void ClearVehicle();
  void ClearBackground();

  // Asks for the vehicle's paintjob again and loads its pictures from the
  // bytes the vehicle was loaded from. Raises what the texture stage raises.
  void ChoosePaintjob(UserInteraction& ui);

  // Directory textures are named after the first paintjob's: false, with
  // the message shown, while another one is chosen.
  bool AllowsTexturesDirectory(UserInteraction& ui) const;
  // Takes the directory for the vehicle's textures and names them as a
  // textures directory spells them; ReloadTextures then loads them.
  void SetTexturesDirectory(const std::string& directory);
  // The vehicle's textures from the directory, with the night pictures over
  // them when `night`; false when refused (AllowsTexturesDirectory).
  bool ReloadTextures(bool night, UserInteraction& ui);

  // The vehicle once more from its path, as it was chosen: the same model,
  // trailer and paintjob without asking, the textures directory's pictures
  // over it as before, the objects checked by name as they were. A load
  // that fails leaves the slot, its archive and the choices as they were;
  // the result says why. Messages and unexpected questions go to `ui`.
  LoadResult Reload(UserInteraction& ui);

  CLoadedSlot& Vehicle() { return *vehicle_.Slot; }
  const CLoadedSlot& Vehicle() const { return *vehicle_.Slot; }
  CLoadedSlot& Background() { return *background_.Slot; }
  const CLoadedSlot& Background() const { return *background_.Slot; }

  // An archive over the bytes the slot was loaded from; without headers when
  // the slot has none.
  TMyZIP VehicleArchive() const { return vehicle_.Archive(); }
  TMyZIP BackgroundArchive() const { return background_.Archive(); }
  bool HasVehicleArchive() const { return vehicle_.Bytes != nullptr; }
  const std::string& VehiclePath() const { return vehicle_.Path; }
  const std::string& BackgroundPath() const { return background_.Path; }
  // The path given to the last load in either slot, whatever came of it.
  const std::string& ArchivePath() const { return archivePath_; }

  int PaintjobIndex() const { return paintjobIndex_; }
  // The model loaded last, in either slot, is a dashboard.
  bool DashMode() const { return dashMode_; }
  // The vehicle offers paintjobs to choose from.
  bool HasPaintjobChoice() const;
  // Ends in the platform's separator once chosen; empty before.
  const std::string& TexturesDir() const { return texturesDir_; }
  bool Night() const { return night_; }

  // Per vehicle mesh, 1 where its object is checked (drawn); set for a new
  // model by the object list's rule, carried by name over a reload.
  const MeshFlags& Checks() const { return checks_; }
  void SetChecked(size_t mesh, bool checked);

 private:
  struct Source {
    std::unique_ptr<CLoadedSlot> Slot;
    std::string Path;
    ArchiveBytes Bytes;
    TMyZIP Archive() const;
  };

  // Loads `path` beside `target`'s slot; `prepare` finishes the new slot
  // before it replaces the old one with `commit`, which also runs only when
  // the load loaded.
  LoadResult LoadInto(Source& target, const std::string& path, UserInteraction& ui,
                      const std::function<void(CLoadedSlot& fresh)>& prepare,
                      const std::function<void(CLoadedSlot& fresh)>& commit);
  void OnViewThread(const std::function<void()>& change);
  void Busy(bool busy);
  void ApplyTexturesDirectory(CLoadedSlot& slot, UserInteraction& ui);

  ArchiveReader read_;
  SlotLoad load_;
  Source vehicle_;
  Source background_;
  std::string archivePath_;
  bool busy_ = false;

  int paintjobIndex_ = 0;
  bool dashMode_ = false;
  std::string texturesDir_;
  bool night_ = false;
  // What the vehicle got from the textures directory, to give a reload again.
  bool namedForDirectory_ = false;
  bool directoryLoaded_ = false;
  MeshFlags checks_;
};
