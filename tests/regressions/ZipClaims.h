#pragma once
// Archives whose directory claims more than the file holds, made from a
// sound archive by changing its records.

#include <cstdint>
#include <vector>

#include "archive/ZipRecords.h"

// Where the end record starts in an archive without a comment.
inline size_t EndRecordOffset(const std::vector<uint8_t>& zip) { return zip.size() - kEndRecordSize; }

// Every entry's uncompressed size set to `size` in both of its headers.
inline std::vector<uint8_t> ClaimingSize(std::vector<uint8_t> zip, uint32_t size) {
  const size_t end = EndRecordOffset(zip);
  size_t record = Get32(&zip[end + 16]);
  for (uint16_t i = 0; i < Get16(&zip[end + 10]); ++i) {
    Put32(&zip[record + 24], size);
    Put32(&zip[Get32(&zip[record + 42]) + 22], size);
    record += kCentralHeaderSize + Get16(&zip[record + 28]) + Get16(&zip[record + 30]) +
              Get16(&zip[record + 32]);
  }
  return zip;
}

// The directory record of the only entry repeated, each pointing at the same data.
inline std::vector<uint8_t> RepeatingRecord(const std::vector<uint8_t>& zip, uint16_t times) {
  const size_t end = EndRecordOffset(zip);
  const uint32_t directoryOffset = Get32(&zip[end + 16]);
  const std::vector<uint8_t> record(zip.begin() + directoryOffset,
                                    zip.begin() + static_cast<ptrdiff_t>(end));
  std::vector<uint8_t> result(zip.begin(), zip.begin() + directoryOffset);
  for (uint16_t i = 0; i < times; ++i) result.insert(result.end(), record.begin(), record.end());
  std::vector<uint8_t> endRecord(zip.begin() + static_cast<ptrdiff_t>(end), zip.end());
  Put16(&endRecord[8], times);
  Put16(&endRecord[10], times);
  Put32(&endRecord[12], static_cast<uint32_t>(record.size() * times));
  result.insert(result.end(), endRecord.begin(), endRecord.end());
  return result;
}
