/*
 * Replaces new and delete for the whole program. The constructor sets the shared limit and count
 * before it opens the budget, and the destructor closes it.
 */
#include "allocation_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, as a load's texture decoders allocate on threads of their own.
std::atomic<bool> open{false};
std::atomic<size_t> limit{0};
std::atomic<size_t> used{0};
}  // namespace

AllocationBudget::AllocationBudget(size_t bytes) {
  limit = bytes;
  used = 0;
  open = true;
}

AllocationBudget::~AllocationBudget() { open = false; }

size_t AllocationBudget::Used() const { return used; }

void* operator new(size_t size) {
  if (open) {
    const size_t before = used.fetch_add(size);
    // Compares with what is left, since adding the size to the count could overflow. With a limit
    // of 100 and 90 used, a request for 11 throws and is taken off the count again.
    if (size > limit - std::min(before, limit.load())) {
      used -= size;
      throw std::bad_alloc();
    }
  }
  // malloc may answer a request for 0 bytes with null, which would pass for a failure here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
