#pragma once
// The title the X server holds for a window, as a window manager shows it.

#include <QString>
#include <QWidget>

// The window's _NET_WM_NAME; empty when there is none or no X display.
QString X11Title(const QWidget& window);
