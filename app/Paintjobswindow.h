#pragma once
// "Select paintjob": the user picks one of a vehicle's paint variants.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

class TFrmPaintjobs : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmPaintjobs(QWidget* parent = nullptr);

  // Offers "Colour 1" .. "Colour count" with `current` preselected and waits
  // until the window closes. Returns the selected index when closed with
  // Select (0 when none is selected), otherwise 0.
  int ChoosePaintjob(int current, int count);

 private:
  void FillItems(int count);

  QGroupBox* rgPaintjob;
  QVBoxLayout* itemLayout_;
  QButtonGroup* items_;
  QPushButton* btnSelect;
};
