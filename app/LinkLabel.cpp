/*
 * Gives a label a link's look through its own font and palette, and opens the target on a left
 * release inside it.
 */
#include "app/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& text, const QUrl& target, QWidget* parent)
    : QLabel(text, parent), target_(target) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette navy = palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  setPalette(navy);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the label before the release opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    QDesktopServices::openUrl(target_);
  QLabel::mouseReleaseEvent(event);
}
