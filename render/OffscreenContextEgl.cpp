/*
 * Opens an EGL display and makes a desktop OpenGL context on it that is current without any
 * surface, so that drawing goes to the framebuffer object. The constructor works in a fixed order:
 * display, context, making it current, then the framebuffer, whose GL calls need a current
 * context. Failing to open a display throws OffscreenUnavailable; a failure after that throws
 * OffscreenContextError. The destructor undoes the steps in reverse, down to the context.
 */
#include "render/OffscreenContext.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <sstream>
#include <string>

struct COffscreenContext::Platform {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLContext Context = EGL_NO_CONTEXT;
};

namespace {

// eglGetError reports on the thread's latest EGL call and resets the code, so this has to run
// before another EGL call is made.
std::string Failure(const std::string& what) {
  std::ostringstream text;
  text << what << " failed (EGL error 0x" << std::hex << eglGetError() << ")";
  return text.str();
}

// Matches whole words of a space-separated list. A bare strstr would also find a name inside a
// longer one: "EGL_a" in "EGL_a_b" is rejected because '_' follows it, and the search goes on
// behind it.
bool HasExtension(const char* list, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    // The test for the list's start comes first, so at[-1] is not read in front of the string.
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// Mesa's surfaceless platform needs neither a window system nor a GPU; other
// drivers get their default display.
EGLDisplay SurfacelessDisplay() {
  // Asked without a display, EGL lists its client extensions, or returns null where it does not
  // support that query.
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
  // A display that exists may still fail to initialise; the default display is then tried next.
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  throw OffscreenUnavailable(Failure("Opening an EGL display"));
}

EGLContext CreateContext(EGLDisplay display) {
  // The bound API decides which kind of context eglCreateContext makes; without this call it would
  // be OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    throw OffscreenContextError(Failure("Binding the desktop OpenGL API"));
  }
  // The context draws only into framebuffer objects, so any surface type will do.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call also succeeds when no configuration matches, hence the look at the count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    throw OffscreenContextError(Failure("Choosing an OpenGL configuration"));
  }
  // The renderer draws in immediate mode, which only the compatibility profile keeps.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    throw OffscreenContextError(Failure("Creating a compatibility context"));
  }
  return context;
}

}  // namespace

COffscreenContext::COffscreenContext(int width, int height)
    : platform_(std::make_unique<Platform>()), framebuffer_(width, height) {
  platform_->Display = OpenDisplay();
  platform_->Context = CreateContext(platform_->Display);
  // The destructor does not run for an object whose constructor threw, so the context has to be
  // released here.
  try {
    MakeCurrent();
    framebuffer_.Create();
  } catch (...) {
    eglMakeCurrent(platform_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(platform_->Display, platform_->Context);
    throw;
  }
}

// The display stays initialised: it is shared by every context of the process.
COffscreenContext::~COffscreenContext() {
  const Platform& p = *platform_;
  // The framebuffer's names belong to this context, which must therefore be current while they are
  // deleted; another one may have been current until now.
  if (eglMakeCurrent(p.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.Context)) framebuffer_.Delete();
  eglMakeCurrent(p.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(p.Display, p.Context);
}

void COffscreenContext::MakeCurrent() {
  if (!eglMakeCurrent(platform_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, platform_->Context)) {
    throw OffscreenContextError(Failure("Making the context current without a surface"));
  }
}
