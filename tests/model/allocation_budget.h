#pragma once
// While a budget is open, every allocation with new counts against it, and
// one that would exceed it throws std::bad_alloc. A reader that trusts a
// count from a file then fails the test instead of taking the machine's memory.

#include <cstddef>

class AllocationBudget {
 public:
  explicit AllocationBudget(size_t bytes);
  ~AllocationBudget();
  AllocationBudget(const AllocationBudget&) = delete;
  AllocationBudget& operator=(const AllocationBudget&) = delete;

  // Bytes allocated since the budget opened, freed or not.
  size_t Used() const;
};
