#pragma once
// Watches the files a model was loaded from and a textures directory, and
// says once that they changed when they have been still for a moment: one
// save that touches a file several times is one change. Writers that rename
// a new file over the old one are seen as well as those that rewrite it in
// place, and the watch goes on whatever the reload made of the change.

#include <QObject>
#include <string>
#include <vector>

#include "load/WatchedFiles.h"

class QFileSystemWatcher;
class QTimer;

class TModelWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TModelWatcher(QObject* parent);

  // Watches these files and the regular files of `directory` (none when
  // empty) from their state now on, instead of what was watched before.
  void Watch(std::vector<std::string> files, std::string directory);
  void Stop();

 signals:
  void Changed();

 private:
  void Touched();
  void Settled();
  // The system's watch drops a file that was replaced or removed: its path,
  // and its folder, where a replacement shows, are added again.
  void AddPaths();

  QFileSystemWatcher* watcher_;
  QTimer* settle_;
  std::vector<std::string> files_;
  std::string directory_;
  FileStamps stamps_;
};
