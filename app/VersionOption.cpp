#include "app/VersionOption.h"

#include <cstdio>
#include <cstring>

#include "core/Version.h"

#ifdef _WIN32
#include <windows.h>
#endif

bool PrintVersionIfAsked(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
#ifdef _WIN32
  // A window program has no console of its own: unless its output goes to a
  // file or a pipe, it goes to the console it was started from.
  if (!GetStdHandle(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS))
    std::freopen("CONOUT$", "w", stdout);
#endif
  std::printf("karvelo %s\n", kKarveloVersion);
  std::fflush(stdout);
  return true;
}
