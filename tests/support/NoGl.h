#pragma once
// Tests that draw need an OpenGL context and fail without one: a machine
// whose driver is broken must not pass them by skipping. A run that goes
// without OpenGL on purpose says so with KARVELO_NO_GL=1, which CI never
// sets; then those tests skip.

#include <cstdlib>
#include <cstring>

inline constexpr const char* kNoGlVariable = "KARVELO_NO_GL";

// True when this run says it has no OpenGL.
inline bool RunsWithoutGl() {
  const char* value = std::getenv(kNoGlVariable);
  return value && std::strcmp(value, "1") == 0;
}
