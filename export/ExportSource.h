#pragma once
// What an export writes: one model with the checks of its objects, how the
// load moved each object, and the pictures of every paintjob it offers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "load/LoadSequence.h"
#include "load/LoadedSlot.h"
#include "model/ViewRules.h"

// A material's picture in one paintjob and where it came from.
struct ExportPicture {
  const CImage* Picture = nullptr;        // a usable one; nothing: the colour alone
  const PictureSource* Source = nullptr;  // nothing when it came from elsewhere
};

struct ExportPaintjob {
  std::vector<std::string> TextureNames;  // per material
  std::vector<ExportPicture> Pictures;    // per material
};

class ExportSource {
 public:
  // A model made in memory: the pictures are what its materials show, in
  // one paintjob; nothing moved its meshes.
  ExportSource(const C3DModel& model, MeshFlags exported, const MaterialPictures& pictures,
               std::string name = "model");
  // A loaded slot: the chosen paintjob (the one its pictures are of) shows
  // the slot's pictures, every other one of a vehicle's paintjobs the
  // pictures the texture stage decodes for it from `archive`, the archive
  // the slot was loaded from.
  ExportSource(const CLoadedSlot& slot, MeshFlags exported, const TMyZIP& archive, int chosen);
  ExportSource(const ExportSource&) = delete;
  ExportSource& operator=(const ExportSource&) = delete;

  const C3DModel& Model;
  MeshFlags Exported;
  std::string Name;               // the model's, for its root node
  std::vector<MeshMove> Moves;    // per mesh; none past its end
  Vec3 TrailerShift{0, 0, 0};
  // Where the load found the hitch points, which a file keeps whether or
  // not it holds the objects that carry them.
  std::optional<HitchPoint> Hitch, TrailerHitch;
  std::string DashboardParameters;  // a dashboard's parameter text, as read
  std::vector<ExportPaintjob> Paintjobs;  // at least one
  int Chosen = 0;                         // the one the view shows

  const MeshMove& MoveOf(int mesh) const;

 private:
  ExportPaintjob Shown(const MaterialPictures& pictures, const CLoadedSlot* slot) const;
  ExportPaintjob Decoded(int paintjob, const TMyZIP& archive);

  std::vector<std::unique_ptr<CImage>> decoded_;
  std::vector<std::unique_ptr<PictureSource>> decodedSources_;
};
