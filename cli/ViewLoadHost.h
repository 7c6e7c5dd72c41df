#pragma once
// The window's side of a load into the offscreen view: the dashboard's
// camera turn and depth test, and the archive's textures into the store.

#include "load/LoadSequence.h"
#include "load/TextureStage.h"
#include "render/Opengl.h"
#include "render/ScenePainter.h"

class ViewLoadHost : public LoadHost {
 public:
  ViewLoadHost(COpenGL& renderer, ViewerState& state, ViewSettings& view, UserInteraction& ui)
      : renderer_(renderer), state_(state), view_(view), ui_(ui) {}

  // Nothing is drawn while a load runs, so there is no busy state to show.
  void BeginBusy() override {}
  void EndBusy() override {}
  void SetCameraRotY(float degrees) override { renderer_.RotY = degrees; }
  void SetDepthTest(bool enabled) override { view_.DepthTest = enabled; }
  void LoadTextures(C3DModel& model, int slot) override {
    renderer_.ClearSlot(slot);
    LoadModelTextures(model, slot, state_.ArchivePath, state_, ui_, renderer_);
  }

 private:
  COpenGL& renderer_;
  ViewerState& state_;
  ViewSettings& view_;
  UserInteraction& ui_;
};
