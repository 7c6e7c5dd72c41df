#pragma once
// Where an archive's bytes come from: memory that holds them all, or a file
// read a piece at a time as the load wants them, so that an archive far
// larger than what a load keeps of it is never held whole. A file read in
// pieces that changes meanwhile merely reads as damaged.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Bytes read from a source: a view into memory the source keeps, or a copy
// of their own. Moving keeps the view valid.
class ArchivePiece {
 public:
  explicit ArchivePiece(std::span<const uint8_t> view) : bytes_(view) {}
  explicit ArchivePiece(std::vector<uint8_t> own) : own_(std::move(own)), bytes_(own_) {}
  ArchivePiece(ArchivePiece&&) noexcept = default;
  ArchivePiece& operator=(ArchivePiece&&) noexcept = default;
  ArchivePiece(const ArchivePiece&) = delete;
  ArchivePiece& operator=(const ArchivePiece&) = delete;

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> own_;
  std::span<const uint8_t> bytes_;
};

class ArchiveSource {
 public:
  virtual ~ArchiveSource() = default;
  // The size when the source was opened.
  virtual uint64_t Size() const = 0;
  // Bytes [offset, offset + n) clipped to Size, fewer when a file has
  // shrunk since. Safe on several threads at once.
  virtual ArchivePiece Read(uint64_t offset, uint64_t n) const = 0;
};

using ArchiveSourcePtr = std::shared_ptr<const ArchiveSource>;

// The bytes themselves; pieces are views into them.
ArchiveSourcePtr ArchiveInMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

// The file at `path`, read in pieces where the platform allows it, else at
// once (as a pipe always is). Raises FileOpenError as ReadFileContents does.
ArchiveSourcePtr ArchiveFromFile(const std::string& path);
