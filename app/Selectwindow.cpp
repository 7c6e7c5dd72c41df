/*
 * Shows the models' names in a list and returns the row picked. The dialog is reused: each call
 * replaces the rows and fits the width to them before it runs.
 */
#include "app/Selectwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WindowPlacement.h"
#include "core/NameText.h"

TFrmSelect::TFrmSelect(QWidget* parent) : QDialog(parent, kChoiceWindowFlags) {
  setObjectName("TFrmSelect");
  setWindowTitle("Select model");

  Label1 = new QLabel("Recognized models:", this);
  Label1->setObjectName("Label1");
  lbModels = new QListWidget(this);
  lbModels->setObjectName("lbModels");
  lbModels->setMinimumSize(145, 190);
  btnSelect = new QPushButton("&Select", this);
  btnSelect->setObjectName("btnSelect");
  btnSelect->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(9, 8, 9, 9);
  layout->addWidget(Label1);
  layout->addWidget(lbModels, 1);
  layout->addWidget(btnSelect, 0, Qt::AlignHCenter);
  resize(163, 253);

  connect(btnSelect, &QPushButton::clicked, this, &QDialog::accept);
  // A double click on a row does the same as the Select button.
  connect(lbModels, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TFrmSelect::ChooseModel(const std::vector<std::string>& rows) {
  lbModels->clear();
  for (const std::string& row : rows) lbModels->addItem(QString::fromStdString(EntryNameText(row)));
  // Wider than usual when a model's name would not fit.
  const int rowWidth = lbModels->sizeHintForColumn(0) + 2 * lbModels->frameWidth() + 4;
  // A row hint of 200 with a frame of 1 gives 200 + 2 + 4 = 206; shorter rows keep 145, and longer
  // ones stop at 600.
  lbModels->setMinimumWidth(std::clamp(rowWidth, 145, 600));
  // Activating the layout passes the list's new minimum on to the window, so the resize below
  // cannot make it narrower than the list needs. For short names it brings back the usual size.
  layout()->activate();
  resize(163, 253);
  lbModels->setCurrentRow(0);
  lbModels->setFocus();
  CentreOnScreen(*this);
  exec();
  // The result of exec is not looked at, so cancelling also returns the current row. With no rows
  // it is -1.
  return lbModels->currentRow();
}
