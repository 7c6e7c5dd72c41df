#include "core/MallocArena.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void UseOneMallocArena() {
#ifdef M_ARENA_MAX  // glibc's
  constexpr int kLargestBuffer = 256 << 20;  // an entry's limit
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, kLargestBuffer);
  mallopt(M_TRIM_THRESHOLD, kLargestBuffer);
#endif
}
