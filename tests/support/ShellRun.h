#pragma once
// Runs a program through the shell and keeps what it printed and how it ended.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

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

// The text as one shell word.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command with stdin empty.
inline ShellResult RunShell(const std::string& command) {
  const auto readText = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  TempDir streams;
  const std::string out = streams.File("out"), err = streams.File("err");
  const int status = std::system(
      (command + " </dev/null >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)).c_str());
  ShellResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = readText(out);
  result.Err = readText(err);
  return result;
}
