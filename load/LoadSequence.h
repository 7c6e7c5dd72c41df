#pragma once
// The load of one vehicle archive into one model slot, as a sequence of
// named steps. It runs without any toolkit: questions and messages go
// through UserInteraction, pictures into a TextureStore, and what the view
// makes of the model comes back in the result.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/LoadLimits.h"
#include "core/UserInteraction.h"
#include "load/TextureDecoding.h"
#include "load/TextureStore.h"
#include "load/TransformStage.h"
#include "model/Pkgfile.h"
#include "model/Uni3d.h"

struct LoadRequest {
  bool DebugMode = false;  // a "DEBUG: " message after every stage
  // Told true when the load starts to rebuild the slot, after the refusal
  // test, and false when it ends, on every way out, errors included. The
  // window shows "Please wait..." in between. May be empty.
  std::function<void(bool busy)> SetBusy;
  // Told kGeometryStage and kPicturesStage as the load reaches them. May be empty.
  std::function<void(const char* stage)> Progress{};
  LoadLimits Limits{};  // what every stage takes in at most
  // Decode: the store receives the pictures. Check: a report on the archive
  // learns what they would be, and the store receives none.
  PictureWork Pictures = PictureWork::Decode;
};

inline constexpr const char* kGeometryStage = "geometry";
inline constexpr const char* kPicturesStage = "pictures";

// How the load moved one mesh's vertices from where its geometry put them,
// so that an export can hand the move back as the mesh's pivot.
struct MeshMove {
  std::optional<CMTX> Transform;  // the transform record whose Offset was added
  bool Trailer = false;           // also moved by the trailer's hitch shift
};

// What a load found, for those who report on archives.
struct LoadReport {
  std::vector<std::string> Models;  // rows of the "Select model" window
  std::string ModelName;            // before any "_trailer" is appended
  bool TrailerLoaded = false;
  std::string DashboardEntry;  // the parameter entry read, when found
  std::string DashboardParameters{};  // its text, as far as the load read it
  std::vector<std::string> TransformEntries;
  std::vector<MeshMove> MeshMoves;  // per mesh, in the model's order
  Vec3 TrailerShift{0, 0, 0};       // added to every trailer mesh's vertices
  std::optional<HitchPoint> VehicleHitch{}, TrailerHitch{};  // those found
};

// Why a load left the slot without a new model.
enum class LoadFailureKind {
  None,
  Refused,            // a file of the kind the viewer refuses to open
  NoGeometry,         // the archive has no geometry entry
  UnreadableGeometry, // the geometry entry is there but cannot be read
  Error,              // a lower layer gave up: a damaged file, a limit, an I/O error
};

struct LoadFailureReason {
  LoadFailureKind Kind = LoadFailureKind::None;
  std::string Text;  // the message the person is shown
  explicit operator bool() const { return Kind != LoadFailureKind::None; }
};

struct LoadResult {
  // Why the slot holds no new model; None when geometry was found and the
  // slot holds it. On a failure the slot, and everything below, is as it
  // was, unless the failure is an Error, which may have ended the load
  // after the slot was emptied.
  LoadFailureReason Failure;
  bool Loaded() const { return !Failure; }
  int Polygons = 0;  // 0 as well when the model has no faces
  // The view shows a dashboard from straight behind (camera yaw 0) and
  // without depth test, so that its parts lie over each other in drawing
  // order; any other model with depth test.
  bool Dashboard = false;
  int PaintjobIndex = 0;  // the paintjob the texture stage chose, or 0
  LoadReport Report;
  std::vector<std::string> TextureEntries;  // per material: the entry taken, or empty
  // Entries the load looked for and found but could not read, each as its
  // reason naming it; the model loaded without them.
  std::vector<std::string> UnreadEntries;
};

inline constexpr const char* kNoPkgMessage = "No PKG in archive";
inline constexpr const char* kTrailerQuestion = "Do you want to load trailer?";

// Loads the opened archive into `model` and its textures into the store;
// `slot` 0 is the vehicle, the only one asked for a paintjob. A refused file
// and an archive without geometry change nothing; geometry that is there but
// cannot be read fails with its reason, naming the entry, instead of
// kNoPkgMessage, and so does a file that is no readable archive. Errors of
// the layers below end the load as a failure of kind Error with their text. The load shows no failure itself: the caller shows
// Failure.Text.
[[nodiscard]] LoadResult LoadModel(const TMyZIP& archive, C3DModel& model, int slot,
                                   const LoadRequest& request, UserInteraction& ui,
                                   TextureStore& store);
