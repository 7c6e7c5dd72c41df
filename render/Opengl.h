#pragma once
// The renderer: the GL state set once per context, the texture store and the
// camera, and the drawing of models from geometry uploaded once per load. Every call needs the
// context current on the calling thread.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/UserInteraction.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"
#include "render/Camera.h"
#include "render/MeshBuffers.h"

// One byte flag per mesh; an absent list (nullptr) means all visible, or none selected.
using MeshFlags = std::vector<uint8_t>;

// A mesh's placement onto the modelview matrix: horizontal scale, uniform
// scale, the turn about its axis, then the translation.
void ApplyTransformation(const CTransformation& t);

class COpenGL : public CCamera, public TextureStore {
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
  // Replaces the image at (slot, index) with `image`, nearest filtering, one
  // level. Slots and indices outside the store, images larger than the GL
  // accepts and images whose pixel buffer is short are ignored.
  void Upload(int slot, int index, const CImage& image) override;
  // Gives the slot fresh texture names; a slot outside the store is ignored.
  void ClearSlot(int slot) override;
  // The picture at (slot, index) as uploaded, RGBA; nothing for an entry
  // outside the store or one without a picture. Binds no texture afterwards.
  std::optional<CImage> ReadTexture(int slot, int index);
  // Call after loading a model into `slot`: the next frame uploads its
  // geometry again and may report a face outside its mesh again.
  void ModelLoaded(int slot);

  // Clears the frame and sets up light and camera; the axis when asked.
  void BeginFrame(bool showAxis);
  // Red, green and blue axes of length 3 and a white cube of side 4 about (x, y, z).
  void DrawAxis(float x, float y, float z);
  // Every visible mesh at its placement, textures from `slot` (0..3);
  // selected meshes take `colour`. Meshes beyond the lists' length are
  // drawn, unselected.
  void DrawModel(const C3DModel& model, int slot, const Colour4& colour, const MeshFlags* visible,
                 const MeshFlags* selected, bool textured);
  // The texture and colour of faces of `material` in a mesh drawn from
  // `slot`; a selected mesh keeps the highlight colour.
  void ApplyMaterial(const C3DModel& model, int slot, int material, bool selected, bool textured);
  // Mesh `meshIndex` of the model without its placement, one draw call per
  // run of faces with one material. A face with a vertex index outside the
  // mesh is skipped; the first one per slot is reported.
  void DrawMesh(const C3DModel& model, int meshIndex, int slot, const Colour4& colour,
                const MeshFlags* selected, bool textured);

 private:
  void ReportOutsideIndex(const CMesh& mesh, int index, int slot);

  // The slot's geometry as uploaded, when it is still the model's.
  const CMeshBuffers& Geometry(const C3DModel& model, int slot);

  UserInteraction* ui_;
  std::array<bool, kTextureSlots> indexReported_{};
  std::vector<CMeshBuffers> geometry_;  // one per slot, made by InitGL
};
