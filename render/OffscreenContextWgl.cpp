/*
 * Makes a hidden window, gives its device context a pixel format and creates an OpenGL context on
 * it, then has the framebuffer object built there. Each step needs the handle from the one before.
 * The handles are stored in Platform as soon as they exist, so its destructor cleans up after a
 * constructor that throws halfway as well as at the normal end.
 */
#include "render/OffscreenContext.h"

#include <windows.h>

#include <string>

// WGL gives a context only for a window's device context: a hidden window
// of its own carries it, while drawing goes to the framebuffer object.
struct COffscreenContext::Platform {
  HWND Window = nullptr;
  HDC Device = nullptr;
  HGLRC Context = nullptr;

  // Releases in reverse order of creation and skips what was not reached: if GetDC fails, just the
  // window is destroyed.
  ~Platform() {
    if (Context) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(Context);
    }
    if (Device) ReleaseDC(Window, Device);
    if (Window) DestroyWindow(Window);
  }
};

namespace {

const wchar_t kWindowClass[] = L"KarveloOffscreen";

std::string Failure(const std::string& what) {
  return what + " failed (Windows error " + std::to_string(GetLastError()) + ")";
}

void RegisterWindowClass() {
  // The static runs the registration once per process, however many contexts are made; a class
  // that already exists counts as success.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The window keeps one device context of its own for its whole life, the one that gets the
    // pixel format.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered) throw OffscreenUnavailable(Failure("Registering a window class"));
}

}  // namespace

COffscreenContext::COffscreenContext(int width, int height)
    : platform_(std::make_unique<Platform>()), framebuffer_(width, height) {
  RegisterWindowClass();
  Platform& p = *platform_;
  // Without WS_VISIBLE the window stays hidden, and one pixel is enough as the picture does not go
  // there.
  p.Window = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!p.Window) throw OffscreenUnavailable(Failure("Creating a hidden window"));
  p.Device = GetDC(p.Window);
  if (!p.Device) throw OffscreenUnavailable(Failure("Getting the window's device context"));

  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cDepthBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  const int chosen = ChoosePixelFormat(p.Device, &format);
  // The pixel format has to be set before wglCreateContext, which makes a context to suit it.
  if (chosen == 0 || !SetPixelFormat(p.Device, chosen, &format)) {
    throw OffscreenUnavailable(Failure("Choosing an OpenGL pixel format"));
  }
  // A context made this way keeps the immediate mode the renderer draws in.
  p.Context = wglCreateContext(p.Device);
  if (!p.Context) throw OffscreenContextError(Failure("Creating an OpenGL context"));
  // Create calls framebuffer functions that wglGetProcAddress looks up, and that works only with a
  // context current.
  MakeCurrent();
  framebuffer_.Create();
}

COffscreenContext::~COffscreenContext() {
  // This body runs before platform_ is destroyed, so the context still exists for the deletion.
  if (wglMakeCurrent(platform_->Device, platform_->Context)) framebuffer_.Delete();
}

void COffscreenContext::MakeCurrent() {
  if (!wglMakeCurrent(platform_->Device, platform_->Context)) {
    throw OffscreenContextError(Failure("Making the context current"));
  }
}
