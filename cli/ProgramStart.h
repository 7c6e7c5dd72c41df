#pragma once
// What a command-line program sets up before anything else: its arguments in
// UTF-8, and standard streams that carry bytes unchanged. Windows gives the
// command line as UTF-16 and its C library's streams turn "\n" into "\r\n"
// by default; Linux needs neither.

#include <string>
#include <vector>

// The arguments after the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

void UseBinaryStandardStreams();
