#pragma once
// "Select model": the user picks one of the models an archive holds.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class TFrmSelect : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmSelect(QWidget* parent = nullptr);

  // Lists the rows with the first highlighted and waits until the window
  // closes. Returns the highlighted row however it was closed.
  int ChooseModel(const std::vector<std::string>& rows);

 private:
  QLabel* Label1;
  QListWidget* lbModels;
  QPushButton* btnSelect;
};
