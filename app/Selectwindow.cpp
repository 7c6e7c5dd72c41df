#include "app/Selectwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WindowPlacement.h"

TFrmSelect::TFrmSelect(QWidget* parent) : QDialog(parent, kChoiceWindowFlags) {
  setObjectName("TFrmSelect");
  setWindowTitle("Select model");

  Label1 = new QLabel("Recognized models:", this);
  Label1->setObjectName("Label1");
  lbModels = new QListWidget(this);
  lbModels->setObjectName("lbModels");
  lbModels->setFixedWidth(145);
  lbModels->setMinimumHeight(190);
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
  connect(lbModels, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TFrmSelect::ChooseModel(const std::vector<std::string>& rows) {
  lbModels->clear();
  for (const std::string& row : rows) lbModels->addItem(QString::fromStdString(row));
  lbModels->setCurrentRow(0);
  lbModels->setFocus();
  CentreOnScreen(*this);
  exec();
  return lbModels->currentRow();
}
