/*
 * Serves an archive held in memory as views into one shared vector, copying nothing.
 */
#include "archive/ArchiveSource.h"

#include <algorithm>

namespace {

class MemorySource : public ArchiveSource {
 public:
  explicit MemorySource(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_->size(); }
  ArchivePiece Read(uint64_t offset, uint64_t n) const override {
    if (offset >= bytes_->size()) return ArchivePiece(std::span<const uint8_t>());
    const std::span<const uint8_t> all(*bytes_);
    // Clipped at the end: with 10 bytes, offset 8 and n 5 give 2 bytes.
    return ArchivePiece(all.subspan(static_cast<size_t>(offset),
                                    static_cast<size_t>(std::min<uint64_t>(n, all.size() - offset))));
  }

 private:
  // Pieces do not share this ownership, so the bytes need an owner for as long as a piece is used.
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace

ArchiveSourcePtr ArchiveInMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  return std::make_shared<const MemorySource>(std::move(bytes));
}
