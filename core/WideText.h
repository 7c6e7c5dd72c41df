#pragma once
// Windows' own functions take file names and command lines as UTF-16; the
// program keeps every name in UTF-8. Only the Windows bodies of the platform
// units use this.

#include <string>
#include <vector>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// The arguments, program first, as one command line that the C runtime of
// the program started splits back into the same arguments.
std::wstring WindowsCommandLine(const std::vector<std::string>& arguments);
