#pragma once
// What the window's save dialogs share: Qt's own dialog on every system, and
// the name completed with the chosen filter's extension, which that dialog
// would not do on its own.

#include <QString>
#include <optional>
#include <string>

class QFileDialog;

// "bmp" of "BMP Image (*.bmp)"; empty for a filter without one.
QString FilterSuffix(const QString& filter);

// The name confirmed in the dialog, as typed, with the chosen filter's
// extension when it has none; nothing when the dialog is cancelled.
std::optional<std::string> ChooseSavePath(QFileDialog& dialog);
