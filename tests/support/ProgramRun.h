#pragma once
// Runs a program directly, without a shell, and keeps what it printed and
// how it ended: the same on Linux and on Windows.

#include <sstream>
#include <string>
#include <vector>

struct ShellResult {
  int Status = -1;  // exit status; 128 + the signal when one ended it
  std::string Out;
  std::string Err;

  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The program (its path first) with the arguments, stdin empty.
ShellResult RunProgram(const std::vector<std::string>& command);
