/*
 * Copies bytes into an anonymous memory file whose path works only while the object keeps the
 * descriptor open.
 */
#include "fuzz/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

MemoryFile::MemoryFile(std::span<const uint8_t> bytes)
    : fd_(memfd_create("karvelo-input", MFD_CLOEXEC)) {
  if (fd_ < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take fewer bytes than asked, so each one resumes where the last stopped.
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      std::perror("write");
      std::abort();
    }
    written += static_cast<size_t>(n);
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }
