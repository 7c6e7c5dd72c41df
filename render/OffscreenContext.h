#pragma once
// An offscreen desktop-GL context (compatibility profile) drawing into a
// framebuffer object of a given size, for tests and the command-line tool.
// The renderer draws there exactly as in a window. The context comes from
// EGL on Linux and from WGL on a hidden window on Windows.

#include <memory>

#include "core/Errors.h"
#include "render/Framebuffer.h"
#include "textures/Image.h"

// No display could be opened: this machine cannot draw offscreen.
class OffscreenUnavailable : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

// A display exists but the context or its framebuffer could not be made.
class OffscreenContextError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

class COffscreenContext {
 public:
  // Creates the context and a width x height framebuffer and makes them
  // current. Throws OffscreenUnavailable or OffscreenContextError with the
  // reason.
  COffscreenContext(int width, int height);
  ~COffscreenContext();
  COffscreenContext(const COffscreenContext&) = delete;
  COffscreenContext& operator=(const COffscreenContext&) = delete;

  void MakeCurrent();
  // Buffers of the new size, their contents undefined until drawn; the
  // drawing state stays. Needs the context current.
  void Resize(int width, int height) { framebuffer_.Resize(width, height); }
  int Width() const { return framebuffer_.Width(); }
  int Height() const { return framebuffer_.Height(); }
  // The framebuffer as RGBA, top row first.
  CImage ReadPixels() const { return framebuffer_.ReadPixels(); }

 private:
  struct Platform;  // the window system's handles
  std::unique_ptr<Platform> platform_;
  CFramebuffer framebuffer_;
};
