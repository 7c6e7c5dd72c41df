#pragma once
// Underlined text that hands its address to the desktop when clicked: a web
// page to the browser, a "mailto:" address to the mail program.

#include <QLabel>
#include <QUrl>

class TLinkLabel : public QLabel {
 public:
  TLinkLabel(const QString& text, const QUrl& target, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QUrl target_;
};
