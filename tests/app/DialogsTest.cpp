// The two choice windows, the message boxes the core's questions become,
// and the About box.

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AppTests.h"
#include "WindowTesting.h"
#include "app/Aboutwindow.h"
#include "app/GuiInteraction.h"
#include "app/ShadowLabel.h"
#include "app/Paintjobswindow.h"
#include "app/Selectwindow.h"
#include "core/Version.h"

namespace {

// What a message box showed before it was answered.
struct BoxSeen {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Call it before the call that opens the box, since that one blocks until the box is answered.
// `seen` is held by reference and must live until then. A modal of another kind is closed, so that
// the blocked call returns, and `seen` keeps its defaults for the caller's comparisons to fail on.
void AnswerNextBox(QMessageBox::StandardButton answer, BoxSeen& seen) {
  WhenModalShown([answer, &seen](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (!box) {
      modal.close();
      return;
    }
    // Read before the click, which ends the box.
    seen = {box->windowTitle(), box->text(), box->icon()};
    box->button(answer)->click();
  });
}

// What the window showed when it came up, and the checked item (-1: none).
struct PaintjobView {
  QStringList Items;
  int Checked = -1;
};

// Checked is an index into Items, both in the order findChildren returns the buttons. It stays -1
// when no button is checked.
PaintjobView ReadPaintjobs(const QWidget& window) {
  PaintjobView view;
  const auto items = window.findChildren<QRadioButton*>();
  for (int i = 0; i < items.size(); ++i) {
    view.Items << items[i]->text();
    if (items[i]->isChecked()) view.Checked = i;
  }
  return view;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // An action is read by its start and its end: "row 1, escape" first moves to row 1, then presses
  // Escape. The expected value is the zero-based row, and every way of leaving the window returns
  // the current one.
  void selectWindowReturnsHighlightedRow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addRow("Select button") << "button" << 0;
    QTest::addRow("Enter in the list") << "enter" << 0;
    QTest::addRow("Escape is no cancel") << "escape" << 0;
    QTest::addRow("closed") << "close" << 0;
    QTest::addRow("second row, then Escape") << "row 1, escape" << 1;
    QTest::addRow("second row, then Select") << "row 1, button" << 1;
    QTest::addRow("double click on the third row") << "double click 2" << 2;
  }

  void selectWindowReturnsHighlightedRow() {
    QFETCH(QString, action);
    QFETCH(int, expected);
    TFrmSelect window;
    QStringList shown;
    // Starts at -1, so that the check for row 0 fails if the callback never ran.
    int highlighted = -1;
    // No assertions while the window is up: a failure there would leave it open.
    WhenModalShown([&](QWidget&) {
      auto* list = Find<QListWidget>(window, "lbModels");
      shown = ItemTexts(*list);
      highlighted = list->currentRow();
      if (action.startsWith("row 1")) list->setCurrentRow(1);
      if (action.endsWith("button"))
        QTest::mouseClick(Find<QPushButton>(window, "btnSelect"), Qt::LeftButton);
      if (action == "enter") QTest::keyClick(list, Qt::Key_Return);
      if (action.endsWith("escape")) QTest::keyClick(list, Qt::Key_Escape);
      if (action == "close") window.close();
      if (action == "double click 2") {
        // The item's rectangle is in the coordinates of the viewport, so the clicks go to the
        // viewport rather than to the list.
        const QPoint third = list->visualItemRect(list->item(2)).center();
        // A plain click comes first, as in a real double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
      }
    });
    // Blocks until the callback has closed the window, so what it recorded can be checked from
    // here on.
    const int row =
        window.ChooseModel({"geometry/van.pkg", "geometry/van_dash.pkg", "geometry/bus.pkg"});
    QCOMPARE(shown, QStringList({"geometry/van.pkg", "geometry/van_dash.pkg", "geometry/bus.pkg"}));
    QCOMPARE(highlighted, 0);
    QCOMPARE(row, expected);
  }

  // The second list is shorter than the first: rows left over from the three would show up in the
  // count of two.
  void selectWindowIsRefilledEachTime() {
    TFrmSelect window;
    for (const auto& rows :
         {std::vector<std::string>{"geometry/a.pkg", "geometry/b.pkg", "geometry/c.pkg"},
          std::vector<std::string>{"geometry/x.pkg", "geometry/y.pkg"}}) {
      QStringList shown;
      WhenModalShown([&](QWidget&) {
        auto* list = Find<QListWidget>(window, "lbModels");
        shown = ItemTexts(*list);
        list->setCurrentRow(1);
        window.close();
      });
      QCOMPARE(window.ChooseModel(rows), 1);
      QCOMPARE(shown.size(), int(rows.size()));
      QCOMPARE(shown.first(), QString::fromStdString(rows.front()));
    }
  }

  // Unlike the model window, this one returns 0 when it is left by Escape or closed, whatever was
  // checked: current 1 with "close" expects 0. A current index past the last paintjob, 5 of 3,
  // checks no button, and Select then returns 0 as well.
  void paintjobWindow_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addRow("preselection kept") << 1 << 3 << "select" << 1;
    QTest::addRow("Enter presses Select") << 1 << 3 << "enter" << 1;
    QTest::addRow("third chosen") << 0 << 3 << "choose 2, select" << 2;
    QTest::addRow("Escape after a choice") << 2 << 3 << "choose 1, escape" << 0;
    QTest::addRow("closed") << 1 << 3 << "close" << 0;
    QTest::addRow("nothing preselected") << 5 << 3 << "select" << 0;
    QTest::addRow("single paintjob") << 0 << 1 << "select" << 0;
  }

  void paintjobWindow() {
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(QString, action);
    QFETCH(int, expected);
    TFrmPaintjobs window;
    PaintjobView shown;
    WhenModalShown([&](QWidget&) {
      shown = ReadPaintjobs(window);
      // "choose " is seven characters long, so the digit at position 7 is the button's index:
      // "choose 2, select" clicks the third button. Indices are limited to one digit.
      if (action.startsWith("choose "))
        window.findChildren<QRadioButton*>()[action.mid(7, 1).toInt()]->click();
      auto* select = Find<QPushButton>(window, "btnSelect");
      if (action.endsWith("select")) QTest::mouseClick(select, Qt::LeftButton);
      if (action == "enter") QTest::keyClick(select, Qt::Key_Return);
      if (action.endsWith("escape")) QTest::keyClick(&window, Qt::Key_Escape);
      if (action == "close") window.close();
    });
    QCOMPARE(window.ChoosePaintjob(current, count), expected);

    QStringList colours;
    // Captions count from one while indices count from zero: index 0 is "Colour 1".
    for (int i = 1; i <= count; ++i) colours << QString("Colour %1").arg(i);
    QCOMPARE(shown.Items, colours);
    // With current 5 and count 3 no button may be checked, which ReadPaintjobs gives as -1.
    QCOMPARE(shown.Checked, current < count ? current : -1);
  }

  void paintjobWindowIsRefilledEachTime() {
    TFrmPaintjobs window;
    // Fewer the second time, so buttons kept from the first four would raise the count above two.
    for (int count : {4, 2}) {
      PaintjobView shown;
      WhenModalShown([&](QWidget&) {
        shown = ReadPaintjobs(window);
        window.close();
      });
      // The result is left unchecked: closing the window is a case of the test above.
      window.ChoosePaintjob(0, count);
      QCOMPARE(shown.Items.size(), count);
    }
  }

  void questionsBecomeMessageBoxes_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("expected");
    QTest::addRow("Yes") << QMessageBox::Yes << true;
    QTest::addRow("No") << QMessageBox::No << false;
  }

  void questionsBecomeMessageBoxes() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, expected);
    TGuiInteraction gui;
    BoxSeen seen;
    AnswerNextBox(answer, seen);
    QCOMPARE(gui.AskYesNo("Do you want to load trailer?"), expected);
    QCOMPARE(seen.Title, "Karvelo");
    QCOMPARE(seen.Text, "Do you want to load trailer?");
  }

  void messageIsAnInformationBox() {
    TGuiInteraction gui;
    BoxSeen seen;
    // The information box is answered through its Ok button; ShowMessage returns nothing, so only
    // what the box showed is compared.
    AnswerNextBox(QMessageBox::Ok, seen);
    gui.ShowMessage("No PKG in archive");
    QCOMPARE(seen.Title, "Karvelo");
    QCOMPARE(seen.Text, "No PKG in archive");
    QCOMPARE(seen.Icon, QMessageBox::Information);
  }

  void choicesGoToTheAttachedWindows() {
    TGuiInteraction gui;
    TFrmSelect select;
    TFrmPaintjobs paintjobs;
    // The callbacks below work on these two window objects directly, so the answers come out right
    // only if the questions are put through the attached windows.
    gui.Attach(select, paintjobs);
    WhenModalShown([&](QWidget&) {
      Find<QListWidget>(select, "lbModels")->setCurrentRow(1);
      select.close();
    });
    // Closing the window still returns the row set in the callback, here 1.
    QCOMPARE(gui.ChooseModel({"geometry/a.pkg", "geometry/b.pkg"}), 1);
    // Set up anew, because each callback has to be in place before the question it answers.
    WhenModalShown([&](QWidget&) {
      // Index 2 is the last of the three buttons asked for below, and Select returns that index
      // unchanged.
      paintjobs.findChildren<QRadioButton*>()[2]->click();
      QTest::mouseClick(Find<QPushButton>(paintjobs, "btnSelect"), Qt::LeftButton);
    });
    QCOMPARE(gui.ChoosePaintjob(0, 3), 2);
  }

  // The build's version, the one the window's caption and --version show.
  void aboutBoxNamesTheVersion() {
    TFrmAbout about;
    QStringList lines;
    // The label has no meta-object of its own for findChildren to tell it by.
    for (const QWidget* child : about.findChildren<QWidget*>())
      if (const auto* label = dynamic_cast<const TShadowLabel*>(child)) lines << label->Text();
    // The whole list is compared, so a further shadow label or another order of the two fails as
    // well.
    QCOMPARE(lines, QStringList({"Karvelo (KRVL)", QString("Version: ") + kKarveloVersion +
                                                       " (" + kKarveloReleaseDate + ")"}));
  }
};

int RunDialogsTests(int argc, char** argv) {
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DialogsTest.moc"
