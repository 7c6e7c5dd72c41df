/*
 * Opens an archive for reading in pieces, or falls back to reading it whole. A regular file
 * becomes a FileSource that owns the descriptor and remembers the size found at opening. Whatever
 * else the path names goes through ReadFileContents into a memory source.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "archive/ArchiveSource.h"
#include "archive/FileContents.h"
#include "core/Errors.h"

namespace {

// A regular file, open for as long as the source lives.
class FileSource : public ArchiveSource {
 public:
  FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { ::close(fd_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  uint64_t Size() const override { return size_; }
  // pread takes its own offset and leaves the descriptor's position alone, so concurrent reads do
  // not disturb each other.
  ArchivePiece Read(uint64_t offset, uint64_t n) const override {
    // Also keeps size_ - offset below from wrapping round.
    if (offset >= size_) return ArchivePiece(std::vector<uint8_t>());
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(n, size_ - offset)));
    size_t used = 0;
    while (used < bytes.size()) {
      const ssize_t got = ::pread(fd_, bytes.data() + used, bytes.size() - used,
                                  static_cast<off_t>(offset + used));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // shrunk or failing: what was read is all there is
      used += static_cast<size_t>(got);
    }
    bytes.resize(used);
    return ArchivePiece(std::move(bytes));
  }

 private:
  int fd_;
  uint64_t size_;
};

}  // namespace

ArchiveSourcePtr ArchiveFromFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
    return std::make_shared<const FileSource>(fd, static_cast<uint64_t>(status.st_size));
  // A failed open reaches the fallback too, where ReadFileContents raises the error.
  if (fd >= 0) ::close(fd);
  return ArchiveInMemory(std::make_shared<const std::vector<uint8_t>>(ReadFileContents(path)));
}
