#pragma once
// Runs the built karvelo-cli and keeps its output streams and exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "ProgramRun.h"

using CliResult = ShellResult;

// karvelo-cli with the arguments, stdin empty.
CliResult RunCli(const std::vector<std::string>& arguments);
