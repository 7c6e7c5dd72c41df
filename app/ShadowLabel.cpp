/*
 * Draws a single line of text with a shadow, in a widget whose size hint leaves room for both
 * copies.
 */
#include "app/ShadowLabel.h"

#include <QPainter>

TShadowLabel::TShadowLabel(const QString& text, const QFont& font, const QColor& colour,
                           QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour) {
  setFont(font);
}

QSize TShadowLabel::sizeHint() const {
  // One pixel more each way for the offset copy.
  return fontMetrics().size(Qt::TextSingleLine, text_) + QSize(1, 1);
}

void TShadowLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // In a 50 x 20 widget the black copy is centred in 49 x 19 pixels from (1, 1), the coloured one
  // in the same area from (0, 0).
  const QRect area = rect().adjusted(1, 1, 0, 0);
  painter.setPen(Qt::black);
  painter.drawText(area, Qt::AlignCenter, text_);
  painter.setPen(colour_);
  painter.drawText(area.translated(-1, -1), Qt::AlignCenter, text_);
}
