// The core count that work is split over follows the process's affinity, as
// taskset or a container's cpuset narrow it.
#include <gtest/gtest.h>

#include "core/Cores.h"

#if __has_include(<sched.h>)
#include <sched.h>
#endif

namespace {

#ifdef CPU_COUNT
// Narrows this thread's affinity for the test's length, then restores it.
class AffinityScope {
 public:
  explicit AffinityScope(int cores) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
      if (!CPU_ISSET(cpu, &before_)) continue;
      CPU_SET(cpu, &narrowed);
      ++taken;
    }
    sched_setaffinity(0, sizeof narrowed, &narrowed);
  }
  ~AffinityScope() { sched_setaffinity(0, sizeof before_, &before_); }
  AffinityScope(const AffinityScope&) = delete;
  AffinityScope& operator=(const AffinityScope&) = delete;

 private:
  cpu_set_t before_;
};

TEST(UsableCores, AreThoseOfTheAffinity) {
  const unsigned all = UsableCores();
  {
    const AffinityScope one(1);
    EXPECT_EQ(UsableCores(), 1u);
  }
  EXPECT_EQ(UsableCores(), all);
}
#endif

TEST(UsableCores, AreAtLeastOne) { EXPECT_GE(UsableCores(), 1u); }

}  // namespace
