#include "archive/FileContents.h"

#include <windows.h>

#include <algorithm>

#include "core/Errors.h"
#include "core/WideText.h"

namespace {

class Handle {
 public:
  explicit Handle(const std::string& path)
      : handle_(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

// A directory does not open without FILE_FLAG_BACKUP_SEMANTICS, so it fails
// as a missing file does.
std::vector<uint8_t> ReadFileContents(const std::string& path) {
  const Handle file(path);
  if (file.Get() == INVALID_HANDLE_VALUE) throw FileOpenError(path);
  // The size is a first guess only: the file may shrink or grow meanwhile.
  // One spare byte lets the read that finds the end need no growth.
  constexpr size_t kFirstGuess = 64 * 1024;
  LARGE_INTEGER size{};
  const bool regular = GetFileType(file.Get()) == FILE_TYPE_DISK && GetFileSizeEx(file.Get(), &size);
  std::vector<uint8_t> bytes(regular ? static_cast<size_t>(size.QuadPart) + 1 : kFirstGuess);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(2 * bytes.size());
    constexpr size_t kLargestRead = 1u << 30;
    const DWORD wanted = static_cast<DWORD>(std::min(bytes.size() - used, kLargestRead));
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + used, wanted, &got, nullptr)) {
      // A pipe whose writer has gone has ended.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      throw FileOpenError(path);
    }
    if (got == 0) break;
    used += got;
  }
  bytes.resize(used);
  return bytes;
}
