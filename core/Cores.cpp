/*
 * Counts the cores in the affinity mask, else asks hardware_concurrency, which may answer 0 and is
 * therefore raised to one.
 */
#include "core/Cores.h"

#include <algorithm>
#include <thread>

#if __has_include(<sched.h>)
#include <sched.h>
#endif

unsigned UsableCores() {
#ifdef CPU_COUNT  // glibc's
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}
