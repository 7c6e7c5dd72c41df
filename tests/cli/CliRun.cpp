#include "CliRun.h"

CliResult RunCli(const std::vector<std::string>& arguments) {
  std::string command = ShellQuoted(KARVELO_CLI);
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  return RunShell(command);
}
