#include "cli/ProgramStart.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Linux passes every byte as it is.
void UseBinaryStandardStreams() {}
