/*
 * Creates an OpenGL context without a window and gives it a framebuffer object to draw into. The
 * constructor opens a display, creates the context, makes it current and then builds the
 * framebuffer, each step needing the one before. Resize and ReadPixels work on whatever context is
 * current, so MakeCurrent must come first when another one has been in use.
 */
#include "render/EglContext.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <sstream>
#include <type_traits>

// Handles must be void pointers and GL names unsigned ints; a platform that defines them otherwise
// stops compiling here.
static_assert(std::is_same_v<EGLDisplay, void*> && std::is_same_v<EGLContext, void*>);
static_assert(std::is_same_v<GLuint, unsigned>);

namespace {

std::string Failure(const std::string& what) {
  std::ostringstream text;
  // eglGetError reports on the latest EGL call and resets the error, so this must run before any
  // other EGL call follows the failed one.
  text << what << " failed (EGL error 0x" << std::hex << eglGetError() << ")";
  return text.str();
}

bool HasExtension(const char* list, const char* name) {
  const size_t length = std::strlen(name);
  // A plain substring search would find a name inside a longer one, as EGL_EXT_platform in
  // EGL_EXT_platform_base, so both ends must be a space or the edge of the list. The test for the
  // list's start also keeps at[-1] from reading before it.
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// Mesa's surfaceless platform needs neither a window system nor a GPU; other
// drivers get their default display.
EGLDisplay SurfacelessDisplay() {
  // Without a display this asks for the client extensions; an EGL that does not support the query
  // returns null.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !HasExtension(extensions, "EGL_MESA_platform_surfaceless")) {
    return EGL_NO_DISPLAY;
  }
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLDisplay OpenDisplay() {
  EGLDisplay display = SurfacelessDisplay();
  // A surfaceless display that exists but does not initialise also falls through to the default
  // one.
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  throw EglUnavailable(Failure("Opening an EGL display"));
}

EGLContext CreateContext(EGLDisplay display) {
  // EGL creates OpenGL ES contexts unless told otherwise, and the binding holds per thread, so it
  // must precede eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) throw EglError(Failure("Binding the desktop OpenGL API"));
  // The context draws only into framebuffer objects, so any surface type will do.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed with no match, leaving config unset, hence the count check.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    throw EglError(Failure("Choosing an OpenGL configuration"));
  }
  // The renderer draws in immediate mode, which only the compatibility profile keeps.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) throw EglError(Failure("Creating a compatibility context"));
  return context;
}

}  // namespace

CEglContext::CEglContext(int width, int height) : width_(width), height_(height) {
  display_ = OpenDisplay();
  context_ = CreateContext(display_);
  // The destructor does not run when a constructor throws, so the context is released here. It is
  // unbound first, since EGL puts off destroying a context that is still current.
  try {
    MakeCurrent();
    CreateFramebuffer();
  } catch (...) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    throw;
  }
}

// The display stays initialised: it is shared by every context of the process.
CEglContext::~CEglContext() {
  // Deleting GL objects needs their own context current. If that fails, they are left to go with
  // the context.
  if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) DeleteFramebuffer();
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

void CEglContext::MakeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    throw EglError(Failure("Making the context current without a surface"));
  }
}

void CEglContext::CreateFramebuffer() {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colourBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  // The generated names become renderbuffers only once Resize binds them, and they need storage
  // before the framebuffer can be complete, so this precedes attaching them. The framebuffer stays
  // bound afterwards and receives the drawing.
  Resize(width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    DeleteFramebuffer();
    std::ostringstream text;
    text << "The framebuffer of " << width_ << " x " << height_ << " is incomplete (status 0x"
         << std::hex << status << ")";
    throw EglError(text.str());
  }
}

void CEglContext::DeleteFramebuffer() {
  // Goes back to the default framebuffer before the attachments and the object are deleted.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depthBuffer_);
  glDeleteRenderbuffers(1, &colourBuffer_);
  glDeleteFramebuffers(1, &framebuffer_);
}

// The same renderbuffers get new storage and stay attached, so nothing is attached again. Their
// old contents are lost, so the scene must be drawn again before reading.
void CEglContext::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

CImage CEglContext::ReadPixels() const {
  CImage image;
  image.Width = static_cast<uint32_t>(width_);
  image.Height = static_cast<uint32_t>(height_);
  const size_t rowBytes = image.Width * 4u;
  std::vector<uint8_t> bottomUp(rowBytes * image.Height);
  // Rows must be packed without padding to fit the buffer: at an alignment of 8, a row 3 pixels
  // wide would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; images start with the top row.
  image.Pixels.resize(bottomUp.size());
  // With a height of 3, image rows 0, 1 and 2 take GL rows 2, 1 and 0.
  for (size_t row = 0; row < image.Height; ++row) {
    std::memcpy(&image.Pixels[row * rowBytes], &bottomUp[(image.Height - 1 - row) * rowBytes],
                rowBytes);
  }
  return image;
}
