#pragma once
// Archives whose entries unpack to far more than they take, for the tests
// and benchmarks of the reader's bounds. The unpacked bytes are zeros and
// are never held in memory, so that a bomb of gigabytes costs only the time
// to compress it.

#include <cstdint>
#include <string>
#include <vector>

struct BombEntry {
  std::string Name;
  uint16_t Method = 8;        // 8 deflate, 12 bzip2
  uint64_t Zeros = 0;         // bytes the entry unpacks to
  uint64_t Claimed = 0;       // the size its records state; 0: Zeros
  bool BadChecksum = false;
};

// Entries that are ordinary files go in with the bombs, stored.
struct PlainEntry {
  std::string Name;
  std::vector<uint8_t> Data;
};

std::vector<uint8_t> WriteBombZip(const std::vector<BombEntry>& bombs,
                                  const std::vector<PlainEntry>& plain = {});
