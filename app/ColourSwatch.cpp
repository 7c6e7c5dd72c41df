/*
 * Converts colours to and from packed integers, and shows one as the background of a clickable
 * frame. The palette's Window entry is the only store, so Colour() returns what SetColour() last
 * put there.
 */
#include "app/ColourSwatch.h"

#include <QMouseEvent>

uint32_t ColourValue(const QColor& colour) {
  // Green 128 alone gives 128 << 8 = 32768; alpha is dropped.
  return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
         static_cast<uint32_t>(colour.blue()) << 16;
}

// Bits above the lowest 24 are ignored, and the colour comes back opaque.
QColor ColourFromValue(uint32_t value) {
  return QColor(static_cast<int>(value & 255u), static_cast<int>(value >> 8 & 255u),
                static_cast<int>(value >> 16 & 255u));
}

TColourSwatch::TColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setAutoFillBackground(true);
}

QColor TColourSwatch::Colour() const { return palette().color(QPalette::Window); }

void TColourSwatch::SetColour(const QColor& colour) {
  QPalette swatch = palette();
  swatch.setColor(QPalette::Window, colour);
  setPalette(swatch);
}

void TColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a left press and release over the swatch, as for a button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QFrame::mouseReleaseEvent(event);
}
