/*
 * Allocates the colour and depth storage for offscreen drawing, attaches both to a framebuffer
 * object and copies the finished picture back to memory. Create leaves the framebuffer bound, and
 * ReadPixels reads from whichever one is bound at that moment. Resize serves the first allocation
 * as well as later changes: the renderbuffer names stay the same, so their attachments hold.
 */
#include "render/Framebuffer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <sstream>
#include <type_traits>

#include "render/OffscreenContext.h"

static_assert(std::is_same_v<GLuint, unsigned>);

void CFramebuffer::Create() {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colourBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  // Storage comes before the completeness check below: a renderbuffer without any makes its
  // attachment incomplete.
  Resize(width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The size members survive Delete, so the message can still quote them.
    Delete();
    std::ostringstream text;
    text << "The framebuffer of " << width_ << " x " << height_ << " is incomplete (status 0x"
         << std::hex << status << ")";
    throw OffscreenContextError(text.str());
  }
}

void CFramebuffer::Delete() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depthBuffer_);
  glDeleteRenderbuffers(1, &colourBuffer_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void CFramebuffer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

CImage CFramebuffer::ReadPixels() const {
  CImage image;
  image.Width = static_cast<uint32_t>(width_);
  image.Height = static_cast<uint32_t>(height_);
  const size_t rowBytes = image.Width * 4u;
  std::vector<uint8_t> bottomUp(rowBytes * image.Height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; images start with the top row.
  image.Pixels.resize(bottomUp.size());
  for (size_t row = 0; row < image.Height; ++row) {
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    std::memcpy(&image.Pixels[row * rowBytes], &bottomUp[(image.Height - 1 - row) * rowBytes],
                rowBytes);
  }
  return image;
}
