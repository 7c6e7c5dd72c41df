// The checksum that decides whether an entry reads: the ZIP records' CRC-32,
// whether the bytes come at once or through a check's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "archive/EntryChecksum.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(EntryChecksum, GivesTheRecordsCrc32) {
  EXPECT_EQ(ContinueCrc32(0, {}), 0u);
  // The check value of CRC-32 as ZIP records keep it.
  EXPECT_EQ(ContinueCrc32(0, Bytes("123456789")), 0xCBF43926u);
}

TEST(EntryChecksum, PiecesCarryOnToTheWholesSum) {
  std::vector<uint8_t> bytes(300000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  const uint32_t whole = ContinueCrc32(0, bytes);
  for (const size_t piece : {size_t{1}, size_t{4095}, size_t{65536}}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < bytes.size(); at += piece)
      crc = ContinueCrc32(crc, std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    EXPECT_EQ(crc, whole) << "pieces of " << piece;
  }
}

}  // namespace
