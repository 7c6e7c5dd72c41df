#pragma once
// Pictures a load on another thread keeps, on their way to the GL's thread:
// each picture's pixels leave the slot as it is kept and leave memory once
// the GL holds them, instead of all of them waiting in the slots for the
// load's end.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "render/Opengl.h"
#include "textures/Image.h"

class PictureHandOver {
 public:
  // For the session's PictureKept, on the load's thread: takes the pixels,
  // leaving the size.
  void Keep(int slot, size_t material, CImage& picture);
  // The load has ended, however it ended.
  void End();
  // On the GL's thread, until the load has ended: each picture to the GL as
  // it comes (COpenGL::TakePicture), then let go.
  void CopyUntilEnd(COpenGL& renderer);

 private:
  struct Waiting {
    int Slot;
    size_t Material;
    CImage Picture;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Waiting> waiting_;
  bool ended_ = false;
};
