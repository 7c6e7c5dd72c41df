#pragma once
// An offscreen desktop-GL context (compatibility profile) drawing into a
// framebuffer object of a given size, for tests and the command-line tool.
// The renderer draws there exactly as in a window.

#include <stdexcept>
#include <string>

#include "textures/Image.h"

// No EGL display could be opened or initialised: this machine cannot draw offscreen.
class EglUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A display exists but the context or its framebuffer could not be made.
class EglError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CEglContext {
 public:
  // Creates the context and a width x height framebuffer and makes them
  // current. Throws EglUnavailable or EglError with the reason.
  CEglContext(int width, int height);
  ~CEglContext();
  CEglContext(const CEglContext&) = delete;
  CEglContext& operator=(const CEglContext&) = delete;

  void MakeCurrent();
  // Buffers of the new size, their contents undefined until drawn; the
  // drawing state stays. Needs the context current.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The framebuffer as RGBA, top row first.
  CImage ReadPixels() const;

 private:
  void CreateFramebuffer();
  void DeleteFramebuffer();

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colourBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_;
  int height_;
};
