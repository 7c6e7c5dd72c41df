#pragma once

#include <Qt>

class QWidget;

// A choice window: small title bar without buttons, above the main window.
inline constexpr Qt::WindowFlags kChoiceWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

// Moves a top-level window to the middle of the screen it is on.
void CentreOnScreen(QWidget& window);
