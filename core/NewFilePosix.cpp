/*
 * Creates files exclusively and renames over existing ones through POSIX calls, handing failures
 * back as errno values.
 */
#include "core/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// What every file system Linux mounts for users allows, when the folder cannot say.
constexpr size_t kUsualLongestName = 255;

}  // namespace

std::FILE* CreateNewFile(const std::string& path) {
  // O_EXCL with O_CREAT makes the check and the creation one step, so nothing can appear in
  // between.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // close may change errno, so the reason fdopen failed is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

int MoveOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

size_t LongestFileName(const std::string& folder) {
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : kUsualLongestName;
}

size_t FileNameLength(const std::string& name) { return name.size(); }
