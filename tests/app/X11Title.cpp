// Xlib's macros (None, Bool, Status) clash with Qt's names: the Qt headers
// come first, with this file's own, and nothing else lives here.
#include "X11Title.h"

#include <X11/Xlib.h>

QString X11Title(const QWidget& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long length = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  QString title;
  if (XGetWindowProperty(display, static_cast<Window>(window.winId()), name, 0, 1024, False, utf8,
                         &type, &format, &length, &remaining, &data) == Success &&
      data) {
    title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return title;
}
