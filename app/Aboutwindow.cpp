/*
 * Lays out a fixed-size dialog once, in its constructor: a sunken panel with two coloured
 * headings, centred credits and clickable links, and below it a default OK button. Widgets are
 * handed to Qt parents, which delete them, so the class keeps no pointers of its own. The position
 * is set anew at each showing.
 */
#include "app/Aboutwindow.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/LinkLabel.h"
#include "app/ShadowLabel.h"
#include "app/WindowPlacement.h"
#include "core/Version.h"

namespace {

QFont ArialBlack(int pixelSize) {
  QFont font("Arial Black");
  // A size in pixels, not points, keeps the headings in proportion to the window, whose size is
  // fixed in pixels too.
  font.setPixelSize(pixelSize);
  // Where Arial Black is missing, the heaviest weight of the substitute.
  font.setWeight(QFont::Black);
  return font;
}

QLabel* CentredLine(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("TFrmAbout");
  setWindowTitle("About");
  setFixedSize(298, 219);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* lines = new QVBoxLayout(panel);
  lines->addWidget(new TShadowLabel("Karvelo (KRVL)", ArialBlack(16), QColor(128, 0, 0), panel));
  lines->addWidget(new TShadowLabel(
      QString("Version: %1 (%2)").arg(kKarveloVersion, kKarveloReleaseDate), ArialBlack(13),
      QColor(0, 128, 0), panel));
  lines->addSpacing(6);
  lines->addWidget(CentredLine("Made by the Karvelo developers", panel));
  lines->addWidget(CentredLine("Vehicle viewer for .ar archives", panel));
  lines->addStretch();
  for (auto* link :
       {new TLinkLabel("Karvelo homepage", QUrl("https://example.org/karvelo"), panel),
        new TLinkLabel("Send e-mail to author", QUrl("mailto:author@example.org"), panel)}) {
    link->setAlignment(Qt::AlignCenter);
    lines->addWidget(link);
  }

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  // accept() hides the dialog and sets its result but does not delete it, so the owner can show
  // the same object again.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  // Stretch 1 against 0 gives the panel all the height the button does not need.
  layout->addWidget(panel, 1);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TFrmAbout::showEvent(QShowEvent* event) {
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}
