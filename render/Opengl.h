#pragma once
// The renderer: the GL state set once per context, the texture store and the
// camera, and the drawing of loaded slots from geometry and pictures copied
// to the GL once per change of the slot. Every call needs the context
// current on the calling thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/UserInteraction.h"
#include "load/LoadedSlot.h"
#include "model/ViewRules.h"
#include "render/Camera.h"
#include "render/MeshBuffers.h"

// A mesh's placement onto the modelview matrix.
void ApplyTransformation(const CTransformation& t);

class COpenGL : public CCamera {
 public:
  // `ui` receives the message about a face that points outside its mesh; it
  // may be null, and must outlive the renderer.
  explicit COpenGL(UserInteraction* ui = nullptr) : ui_(ui) {}

  // Slot 0 the vehicle, slot 1 the background; index = material index.
  // Names without an image draw untextured.
  std::array<std::array<uint32_t, kTexturesPerSlot>, kTextureSlots> Textures{};

  // Depth, culling, blending, the texture names, material and light. Once per context.
  void InitGL();
  // Light 0 dimmed for night textures, or at full strength.
  void SetLight(bool dark);
  // Viewport and a 45-degree perspective for a view of this size; a side of
  // zero counts as one pixel in the aspect ratio.
  void Resize(int width, int height);
  // Copies what changed in the slot since the last call to the GL: its
  // geometry, after which a face outside its mesh is reported again, and its
  // pictures, with nearest filtering and one level. A picture larger than
  // the GL accepts leaves its entry as it was. A slot outside the store
  // raises ListIndexError. Drawing calls it.
  void Sync(const CLoadedSlot& slot);
  // As Sync, but once `until` has passed (after at least one picture) the
  // remaining pictures wait for the next call, which goes on where this one
  // stopped. True when the slot is on the GL whole.
  bool SyncUntil(const CLoadedSlot& slot, std::chrono::steady_clock::time_point until);
  // Whether the GL holds everything of the slot as it is now.
  bool HasWhole(const CLoadedSlot& slot) const;
  // Sync, letting each picture's pixels go as soon as the GL holds them
  // (CLoadedSlot::ReleasePixels), and the meshes' faces once the GL holds
  // their corners: for a slot that is drawn, never exported, and never
  // copied to another context.
  void SyncReleasing(CLoadedSlot& slot);
  // Copies a picture to the GL as a load keeps it in a slot of that index,
  // before the slot is synced, so that its pixels can go at once; the
  // slot's own copy must then be without them (CLoadedSlot::PictureKept).
  // TakenPictures(slot) follows the load: the pictures the slot has held
  // since it was last emptied count as copied, and a sync copies only what
  // changes after. Take every picture the load keeps, into a slot the GL
  // holds none for: the context's first load, or one after a sync of the
  // slot emptied.
  void TakePicture(int slot, size_t material, const CImage& picture);
  void TakenPictures(const CLoadedSlot& slot);

  // Clears the frame and sets up light and camera; the axis when asked.
  void BeginFrame(bool showAxis);
  // Red, green and blue axes of length 3 and a white cube of side 4 about (x, y, z).
  void DrawAxis(float x, float y, float z);
  // Every shown mesh of the slot's model at its placement, with the slot's
  // pictures; selected meshes take `colour`.
  void DrawModel(const CLoadedSlot& slot, const Colour4& colour, const MeshFlags* visible,
                 const MeshFlags* selected, bool textured);
  // The texture and colour of faces of `material` in the slot's model; a
  // selected mesh keeps the highlight colour.
  void ApplyMaterial(const CLoadedSlot& slot, int material, bool selected, bool textured);
  // Mesh `meshIndex` of the slot's model without its placement, one draw
  // call per run of faces with one material. A face with a vertex index
  // outside the mesh is skipped; the first one per load is reported.
  void DrawMesh(const CLoadedSlot& slot, int meshIndex, const Colour4& colour,
                const MeshFlags* selected, bool textured);

 private:
  struct Synced {
    uint64_t Model = 0;
    uint64_t Pictures = 0;  // the generation whose pictures are all copied
    uint64_t Copying = 0;   // the generation a copy cut short was taking
    size_t NextPicture = 0;
  };

  // Sync until `until`, as SyncUntil; `uploaded(m)` after material m's
  // picture went to the GL, and may be empty.
  bool SyncSlot(const CLoadedSlot& slot, std::chrono::steady_clock::time_point until,
                const std::function<void(size_t material)>& uploaded);
  void UploadPicture(int slot, int index, const CImage& image);
  void RenewTextureNames(int slot);
  void ReportOutsideIndex(const CMesh& mesh, int index, int slot);
  void HandOver(uint32_t corners);

  UserInteraction* ui_;
  std::array<bool, kTextureSlots> indexReported_{};
  std::array<Synced, kTextureSlots> synced_{};
  std::vector<CMeshBuffers> geometry_;  // one per slot, made by InitGL
  uint32_t unflushedCorners_ = 0;       // drawn since the driver last took the frame's part
};
