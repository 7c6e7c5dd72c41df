#include "core/MallocArena.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void UseOneMallocArena() {
#ifdef M_ARENA_MAX  // glibc's
  mallopt(M_ARENA_MAX, 1);
#endif
}
