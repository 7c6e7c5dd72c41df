#pragma once
// Where a writer's bytes go: a file being written, or memory.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const uint8_t> bytes) = 0;
  void Write(const std::string& text);
  void Zeros(size_t count);
};

// The bytes kept in memory, in the order written.
class MemorySink : public ByteSink {
 public:
  using ByteSink::Write;
  void Write(std::span<const uint8_t> bytes) override;

  std::vector<uint8_t> Bytes;
};
