/*
 * Builds the paintjob dialog once and refills its radio buttons each time it is opened. The button
 * group keeps one item checked and maps it to its paintjob index, while the layout in the scroll
 * area only places the items.
 */
#include "app/Paintjobswindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WindowPlacement.h"

TFrmPaintjobs::TFrmPaintjobs(QWidget* parent) : QDialog(parent, kChoiceWindowFlags) {
  setObjectName("TFrmPaintjobs");
  setWindowTitle("Select paintjob");

  rgPaintjob = new QGroupBox("Paintjobs", this);
  rgPaintjob->setObjectName("rgPaintjob");
  rgPaintjob->setMinimumSize(145, 285);
  // A vehicle may bring more paintjobs than the window has room for.
  auto* scroll = new QScrollArea(rgPaintjob);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* column = new QWidget(scroll);
  itemLayout_ = new QVBoxLayout(column);
  itemLayout_->setAlignment(Qt::AlignTop);
  scroll->setWidget(column);
  (new QVBoxLayout(rgPaintjob))->addWidget(scroll);
  items_ = new QButtonGroup(this);

  btnSelect = new QPushButton("Select", this);
  btnSelect->setObjectName("btnSelect");
  btnSelect->setFixedSize(81, 25);
  btnSelect->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(15);
  layout->addWidget(rgPaintjob, 1);
  layout->addWidget(btnSelect, 0, Qt::AlignHCenter);
  resize(177, 353);

  connect(btnSelect, &QPushButton::clicked, this, &QDialog::accept);
}

// The loop runs over the list that buttons() returned, so removing from the group does not disturb
// it. Deleting an item also takes it out of the layout.
void TFrmPaintjobs::FillItems(int count) {
  for (QAbstractButton* item : items_->buttons()) {
    items_->removeButton(item);
    delete item;
  }
  for (int i = 0; i < count; ++i) {
    auto* item = new QRadioButton(QString("Colour %1").arg(i + 1));
    // The id is the index counted from zero, although the label counts from one: "Colour 3" has id
    // 2.
    items_->addButton(item, i);
    itemLayout_->addWidget(item);
  }
}

int TFrmPaintjobs::ChoosePaintjob(int current, int count) {
  FillItems(count);
  // An index that has no button gives null, and then nothing is preselected.
  if (QAbstractButton* item = items_->button(current)) item->setChecked(true);
  btnSelect->setFocus();
  CentreOnScreen(*this);
  // Closing without Select yields 0, not the paintjob that was current.
  if (exec() != QDialog::Accepted) return 0;
  // checkedId is -1 when nothing is checked, which becomes 0.
  return std::max(items_->checkedId(), 0);
}
