#pragma once
// A small panel that shows a colour and reports a click on it.

#include <QColor>
#include <QFrame>
#include <cstdint>

// The 24-bit colour values the window keeps: red in the lowest byte, then
// green, then blue.
uint32_t ColourValue(const QColor& colour);
QColor ColourFromValue(uint32_t value);

class TColourSwatch : public QFrame {
  Q_OBJECT

 public:
  explicit TColourSwatch(QWidget* parent = nullptr);

  QColor Colour() const;
  void SetColour(const QColor& colour);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
