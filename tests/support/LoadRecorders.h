#pragma once
// Records what a load told its caller: the busy state and the uploads.

#include <functional>
#include <vector>

#include "load/LoadSequence.h"
#include "load/TextureStore.h"

// The busy state as a load reports it through LoadRequest::SetBusy.
class BusyRecord {
 public:
  int Starts = 0;
  int Ends = 0;
  bool Busy = false;

  std::function<void(bool)> Callback() {
    return [this](bool busy) {
      ++(busy ? Starts : Ends);
      Busy = busy;
    };
  }
};

// A texture store that keeps what was uploaded where.
class RecordingStore : public TextureStore {
 public:
  struct Entry {
    int index;
    CImage image;
  };
  std::vector<Entry> Uploads;
  void Upload(int index, CImage image) override { Uploads.push_back({index, std::move(image)}); }
  void ClearPictures() override {}
};
