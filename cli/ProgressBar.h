#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal.

#include <cstddef>

class ProgressBar {
 public:
  explicit ProgressBar(size_t total);
  // Redraws the bar for `done` of the total.
  void Show(size_t done);
  // Removes the bar so that a message can take its line.
  void Clear();

 private:
  size_t total_;
  bool enabled_;
};
