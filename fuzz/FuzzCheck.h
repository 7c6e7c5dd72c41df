#pragma once
// A property that every input must keep. A broken one aborts, which the
// fuzzer reports as a crash, with the stack, and a regression test as a failure.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "Broken: %s\n", property);
  std::abort();
}
