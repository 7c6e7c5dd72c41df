// Preloaded into the tool by a test: a process that opens a file named
// "crash.ar" aborts, as one would on a fatal fault in that archive.
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdlib>
#include <string_view>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

int OpenOrCrash(const char* path, int flags, va_list arguments) {
  if (std::string_view(path).ends_with("/crash.ar")) std::abort();
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
  const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  return real(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = OpenOrCrash(path, flags, arguments);
  va_end(arguments);
  return fd;
}

// The same function on this platform, under its large-file name.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
