#pragma once
// The uncompressed bytes of one archive entry, taken straight from its
// compressed data into the buffer that keeps them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/LoadLimits.h"

struct TZipFileHeader;

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;
inline constexpr uint16_t kMethodBzip2 = 12;
inline constexpr uint16_t kMethodAes = 99;  // encryption, though recorded as a method

// Why an entry's bytes could not be had.
enum class EntryFault {
  None,
  Encrypted,
  UnsupportedMethod,
  TooLarge,       // records more than the limits' MaxEntrySize
  OverBudget,     // the load has unpacked as much as it may
  Missing,        // no local header where the directory points
  Truncated,      // its data runs past the end of the file, or ends early
  ImpossibleSize, // claims more than its compressed data can hold
  BadData,
  WrongSize,      // does not unpack to its recorded size
  BadChecksum,
};

// The reason, naming the entry: "texture/body.tex is encrypted, which is
// not supported".
std::string EntryFaultText(const std::string& entryName, EntryFault fault, uint16_t method,
                           const LoadLimits& limits = {});
// "compression method 14 (LZMA) is not supported"; the name in parentheses
// only for methods users know by name.
std::string UnsupportedMethodText(uint16_t method);

// Passed as `wanted` for a reader that takes the whole entry.
inline constexpr uint64_t kWholeEntry = UINT64_MAX;

struct InflatedEntry {
  std::vector<uint8_t> Bytes;  // empty unless Fault is None
  EntryFault Fault = EntryFault::None;
  uint64_t Produced = 0;  // bytes unpacked, a failed entry's included
};

// A fault the directory record alone shows, before any data is touched:
// encryption, an unknown method, an uncompressed size over MaxEntrySize.
EntryFault RecordFault(const TZipFileHeader& header, const LoadLimits& limits = {});

// The entry's bytes, or its first `wanted` bytes when it records more: a
// stored entry is copied, a deflated or bzip2 one inflated. A whole entry is
// checked against its directory record (size and CRC-32); a part cannot be.
// Memory grows with the bytes actually produced, never beyond the recorded
// size plus one byte, whatever the record claims.
[[nodiscard]] InflatedEntry InflateEntry(const TZipFileHeader& header,
                                         std::span<const uint8_t> data,
                                         uint64_t wanted = kWholeEntry,
                                         const LoadLimits& limits = {});

// The whole entry unpacked and checked as InflateEntry does, with the same
// faults and the same count of bytes produced, but passed through a small
// window: Bytes keeps its first `kept` bytes only.
[[nodiscard]] InflatedEntry CheckEntry(const TZipFileHeader& header, std::span<const uint8_t> data,
                                       uint64_t kept, const LoadLimits& limits = {});
