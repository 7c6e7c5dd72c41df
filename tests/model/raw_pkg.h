#pragma once
// Hand-made PKG3 bytes, for counts and fields that an object tree written
// with Write cannot hold (negative or huge counts, cut-off data).

#include <cstdint>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "model/Pkgfile.h"

class RawPkg {
 public:
  explicit RawPkg(const std::string& magic = "PKG3") { stream_.WriteString(magic); }

  // Tag, name and an unused size.
  RawPkg& Block(const std::string& name) {
    stream_.WriteString("FILE");
    CString(name).Write(stream_);
    stream_.WriteValue<uint32_t>(0);
    return *this;
  }
  RawPkg& Ints(const std::vector<int32_t>& values) {
    for (int32_t value : values) stream_.WriteValue(value);
    return *this;
  }
  RawPkg& Floats(size_t count, float value) {
    for (size_t i = 0; i < count; ++i) stream_.WriteValue(value);
    return *this;
  }
  RawPkg& Bytes(size_t count, uint8_t value) {
    for (size_t i = 0; i < count; ++i) stream_.WriteValue(value);
    return *this;
  }

  std::vector<uint8_t> Take() { return stream_.TakeBytes(); }

 private:
  CMemoryStream stream_;
};

// The bytes read in place and written again.
inline std::vector<uint8_t> WrittenInPlace(const std::vector<uint8_t>& bytes) {
  CMemoryStream stream(bytes);
  CPKG pkg;
  CPKGReading reading(true);
  pkg.Read(stream, reading);
  CMemoryStream again;
  pkg.Write(again);
  return again.TakeBytes();
}

inline CPKG ReadPkg(std::vector<uint8_t> bytes, bool* result = nullptr) {
  CMemoryStream stream(std::move(bytes));
  CPKG pkg;
  const bool ok = pkg.Read(stream);
  if (result) *result = ok;
  return pkg;
}
