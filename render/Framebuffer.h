#pragma once
// The framebuffer object an offscreen context draws into: a colour and a
// depth renderbuffer of one size. Every call needs the context current.

#include "textures/Image.h"

class CFramebuffer {
 public:
  CFramebuffer(int width, int height) : width_(width), height_(height) {}

  // Creates the buffers and binds them for drawing. Throws
  // OffscreenContextError when the driver cannot draw into them.
  void Create();
  void Delete();
  // Buffers of the new size, their contents undefined until drawn.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The framebuffer as RGBA, top row first.
  CImage ReadPixels() const;

 private:
  unsigned framebuffer_ = 0;
  unsigned colourBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_;
  int height_;
};
