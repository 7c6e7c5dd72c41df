/*
 * Redraws one stderr line in place by returning the cursor to its start; whether stderr is a
 * terminal is decided once, in the constructor.
 */
#include "cli/ProgressBar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
constexpr size_t kWidth = 40;
}

ProgressBar::ProgressBar(size_t total) : total_(total), enabled_(isatty(STDERR_FILENO) != 0) {}

void ProgressBar::Show(size_t done) {
  if (!enabled_ || total_ == 0) return;
  // Needs done <= total_: 3 of 8 gives 15 marks and 25 dots, while a larger done would wrap the
  // unsigned subtraction.
  const size_t filled = done * kWidth / total_;
  const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done, total_);
  std::fflush(stderr);
}

void ProgressBar::Clear() {
  if (!enabled_) return;
  std::fputs("\r\033[K", stderr);
}
