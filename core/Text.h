#pragma once
// Letter-case helpers. Entry, texture and mesh names are 8-bit text compared
// without regard to ASCII letter case; other bytes compare as they are.

#include <string>
#include <string_view>

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Removes every character with a code of 32 or less from both ends.
std::string TrimControl(std::string_view text);
