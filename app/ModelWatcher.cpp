/*
 * Turns bursts of file system notifications into single change signals. Each notification restarts
 * a timer, and when it runs out the files' stamps are compared with those kept from before; only a
 * difference is announced. The notifications thus say when to look, and the stamps decide whether
 * anything changed.
 */
#include "app/ModelWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Long enough for a save's writes to end, short enough to feel immediate.
constexpr int kSettleMilliseconds = 250;

// Paths that are missing or already watched are skipped, so AddPaths can run any number of times
// over the same list.
void AddPath(QFileSystemWatcher& watcher, const QString& path) {
  if (!QFileInfo::exists(path) || watcher.files().contains(path) ||
      watcher.directories().contains(path))
    return;
  watcher.addPath(path);
}

}  // namespace

TModelWatcher::TModelWatcher(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TModelWatcher::Touched);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &TModelWatcher::Touched);
  connect(settle_, &QTimer::timeout, this, &TModelWatcher::Settled);
}

void TModelWatcher::Watch(std::vector<std::string> files, std::string directory) {
  // The same files again (after a reload, say) keep the state they were
  // seen in, so that a change during the reload is still one.
  if (files == files_ && directory == directory_) {
    AddPaths();
    return;
  }
  // Stop empties the fields, so it has to come before the new values are moved in.
  Stop();
  files_ = std::move(files);
  directory_ = std::move(directory);
  stamps_ = StampsOf(files_, directory_);
  AddPaths();
}

void TModelWatcher::Stop() {
  settle_->stop();
  // This also takes off the folders that AddPaths added beside the files.
  const QStringList watched = watcher_->files() + watcher_->directories();
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  files_.clear();
  directory_.clear();
  stamps_.clear();
}

void TModelWatcher::AddPaths() {
  for (const std::string& file : files_) {
    const QString path = QFile::decodeName(file.c_str());
    AddPath(*watcher_, path);
    AddPath(*watcher_, QFileInfo(path).absolutePath());
  }
  if (directory_.empty()) return;
  const QString directory = QFile::decodeName(directory_.c_str());
  AddPath(*watcher_, directory);
  for (const QFileInfo& file : QDir(directory).entryInfoList(QDir::Files))
    AddPath(*watcher_, file.filePath());
}

// Starting a running timer begins its wait again: touches at 0, 100 and 200 ms lead to one Settled
// at 450 ms.
void TModelWatcher::Touched() { settle_->start(); }

void TModelWatcher::Settled() {
  AddPaths();
  FileStamps now = StampsOf(files_, directory_);
  // Folders are watched too, so a notification may come from a file that is not among the stamped
  // ones; equal stamps end it here.
  if (now == stamps_) return;
  // Stored before the signal, so that a receiver calling Watch with the same files keeps the new
  // state and the change is not announced twice.
  stamps_ = std::move(now);
  emit Changed();
}
