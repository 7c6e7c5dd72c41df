#include "app/SaveDialog.h"

#include <QFile>
#include <QFileDialog>
#include <filesystem>

QString FilterSuffix(const QString& filter) {
  const qsizetype start = filter.indexOf("(*.");
  const qsizetype end = filter.indexOf(')', start);
  if (start < 0 || end < 0) return {};
  return filter.mid(start + 3, end - start - 3);
}

std::optional<std::string> ChooseSavePath(QFileDialog& dialog) {
  // Windows' own dialog appends the chosen filter's extension to a name typed
  // with another one ("shot.png" under JPEG becomes "shot.png.jpg"); Qt's
  // leaves the name as typed on every system, and the name decides.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  std::string path = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
  if (!std::filesystem::path(path).has_extension()) {
    const QString suffix = FilterSuffix(dialog.selectedNameFilter());
    if (!suffix.isEmpty()) path += "." + QFile::encodeName(suffix).toStdString();
  }
  return path;
}
