/*
 * Runs the built tool with the given arguments after its path.
 */
#include "CliRun.h"

CliResult RunCli(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {KARVELO_CLI};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command);
}
