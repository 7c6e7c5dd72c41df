/*
 * Compiles a German locale into the given directory with localedef, then makes setlocale load it
 * from there.
 */
#include "CommaLocale.h"

#include <clocale>
#include <cstdlib>

bool SwitchToCommaLocale(const TempDir& dir) {
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  // Must precede setlocale, which searches LOCPATH for the locale just compiled.
  setenv("LOCPATH", dir.Path().c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

void RestoreLocale(const std::string& previous) {
  std::setlocale(LC_NUMERIC, previous.c_str());
  unsetenv("LOCPATH");
}
