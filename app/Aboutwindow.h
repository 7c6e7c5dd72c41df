#pragma once
// The About box: product, version, credits and two links.

#include <QDialog>

class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAbout(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};
