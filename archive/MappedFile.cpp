/*
 * Opens a file and sets one view over its bytes, either from a private read-only mapping or from a
 * copy read in chunks. The descriptor lives only as long as the constructor, while the mapping or
 * copy lasts until the object is destroyed.
 */
#include "archive/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Errors.h"

namespace {

// Closes the descriptor however the constructor ends; a mapping outlives it.
class Descriptor {
 public:
  explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Each turn makes room for a chunk, then cuts back to what arrived: a read of 10 bytes leaves the
// size at 10, where the next read starts.
std::vector<uint8_t> ReadToEnd(int fd) {
  std::vector<uint8_t> bytes;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    const size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const ssize_t got = ::read(fd, bytes.data() + used, kChunk);
    if (got <= 0) {
      bytes.resize(used);
      return bytes;
    }
    bytes.resize(used + static_cast<size_t>(got));
  }
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
  const Descriptor file(path);
  struct stat status {};
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode))
    throw FileOpenError(path);
  // A mapping of length zero fails, so a file reporting no size is read instead.
  if (S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<size_t>(status.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0);
    if (mapping != MAP_FAILED) {
      mapping_ = mapping;
      mappedSize_ = size;
      bytes_ = {static_cast<const uint8_t*>(mapping), size};
      return;
    }
  }
  copy_ = ReadToEnd(file.Get());
  // Set after the last resize, which could have moved the bytes.
  bytes_ = copy_;
}

MappedFile::~MappedFile() {
  if (mapping_) ::munmap(mapping_, mappedSize_);
}
