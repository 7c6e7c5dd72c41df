// One libFuzzer program per target; KARVELO_FUZZ_TARGET names its function.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KARVELO_FUZZ_TARGET(FuzzInput(data, size));
  return 0;
}
