#pragma once
// Runs a command line through the POSIX shell and keeps what it printed and
// how it ended, for the tests that drive Linux's own tools (zip, Python,
// assimp, the glTF validator). Windows has no such shell: there the result
// is exit status 127 and a message, and the Windows pass leaves those tests out.

#include <string>

#include "ProgramRun.h"
#include "TempDir.h"

// The text as one shell word.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command with stdin empty.
ShellResult RunShell(const std::string& command);
