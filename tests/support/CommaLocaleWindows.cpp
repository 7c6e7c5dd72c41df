/*
 * Switches LC_NUMERIC alone, by a Windows locale name, so the directory goes unused.
 */
#include "CommaLocale.h"

#include <clocale>

bool SwitchToCommaLocale(const TempDir&) {
  return std::setlocale(LC_NUMERIC, "German_Germany.1252") != nullptr;
}

void RestoreLocale(const std::string& previous) { std::setlocale(LC_NUMERIC, previous.c_str()); }
