#pragma once
// A LoadHost that records what a load asked of the window.

#include <optional>
#include <vector>

#include "load/LoadSequence.h"
#include "load/TextureStore.h"

class RecordingHost : public LoadHost {
 public:
  int BusyStarts = 0;
  int BusyEnds = 0;
  bool Busy = false;
  std::optional<float> RotY;
  std::optional<bool> DepthTest;
  int TextureStages = 0;

  void BeginBusy() override { ++BusyStarts, Busy = true; }
  void EndBusy() override { ++BusyEnds, Busy = false; }
  void SetCameraRotY(float degrees) override { RotY = degrees; }
  void SetDepthTest(bool enabled) override { DepthTest = enabled; }
  void LoadTextures(C3DModel&, int) override { ++TextureStages; }
};

// A texture store that keeps what was uploaded where.
class RecordingStore : public TextureStore {
 public:
  struct Entry {
    int slot;
    int index;
    CImage image;
  };
  std::vector<Entry> Uploads;
  void Upload(int slot, int index, const CImage& image) override {
    Uploads.push_back({slot, index, image});
  }
  void ClearSlot(int) override {}
};
