#include "allocation_budget.h"

#include <cstdlib>
#include <new>

namespace {
bool open = false;
size_t limit = 0;
size_t used = 0;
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
    if (size > limit - used) throw std::bad_alloc();
    used += size;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
