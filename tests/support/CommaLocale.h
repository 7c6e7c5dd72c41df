#pragma once
// A locale whose decimal separator is ",", for numbers that must read the
// same whatever the user's locale. Linux compiles it into a directory of
// the test's; Windows has it already.

#include "TempDir.h"

// Makes LC_NUMERIC a German locale; false when this machine cannot.
bool SwitchToCommaLocale(const TempDir& dir);
// Back to the locale named, as setlocale gave it before.
void RestoreLocale(const std::string& previous);
