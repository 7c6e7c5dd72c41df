/*
 * Sets how glibc's heap keeps freed memory and advises the kernel on the pages behind large
 * buffers. Each call is compiled in only where the headers define its macro, so elsewhere the
 * functions do nothing.
 */
#include "core/MallocArena.h"

#include <cstdint>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

void UseOneMallocArena() {
#ifdef M_ARENA_MAX  // glibc's
  constexpr int kLargestBuffer = 256 << 20;  // an entry's limit
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, kLargestBuffer);
  // Free memory at the top of the heap stays until it exceeds this; ReturnFreedMemory hands it
  // back on demand.
  mallopt(M_TRIM_THRESHOLD, kLargestBuffer);
#endif
}

void ReturnFreedMemory() {
#ifdef M_ARENA_MAX
  malloc_trim(0);
#endif
}

namespace {

// Calls advise(begin, length) for the whole pages of `page` bytes inside
// the range, when there are any.
template <class Advise>
void ForWholePages(const void* data, size_t size, uintptr_t page, Advise advise) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  // The start rounds up and the end down, so pages shared with neighbouring data stay untouched;
  // `page` must be a power of two. With 4096-byte pages, start 5000 and size 10000 give 8192 to
  // 12288, one page.
  const uintptr_t begin = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + size) & ~(page - 1);
  if (end > begin) advise(reinterpret_cast<void*>(begin), end - begin);
}

}  // namespace

void PreferLargePages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = 2 << 20;
  ForWholePages(data, size, kHugePage,
                [](void* begin, size_t length) { madvise(begin, length, MADV_HUGEPAGE); });
#else
  (void)data;
  (void)size;
#endif
}

void ReleasePages(const void* data, size_t size) {
#ifdef MADV_DONTNEED
  ForWholePages(data, size, static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)),
                [](void* begin, size_t length) { madvise(begin, length, MADV_DONTNEED); });
#else
  (void)data;
  (void)size;
#endif
}
