#pragma once
// The command line of the programs that write benchmark files: one
// argument, the directory to write into, created when missing.

#include <cstdio>
#include <exception>
#include <filesystem>

// Returns main's exit status: 2 for a wrong command line, 1 when `write` throws.
inline int WriteIntoDirectory(int argc, char** argv,
                              void (*write)(const std::filesystem::path& directory)) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    write(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
