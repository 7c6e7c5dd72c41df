#pragma once
// A line of text drawn twice: black, and in its own colour one pixel up and
// to the left, so that the black copy shows as a shadow.

#include <QColor>
#include <QWidget>

class TShadowLabel : public QWidget {
 public:
  TShadowLabel(const QString& text, const QFont& font, const QColor& colour,
               QWidget* parent = nullptr);

  QString Text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor colour_;
};
