/*
 * Draws random names until a directory can be created, and throws once a hundred were taken.
 */
#include "core/TemporaryDirectory.h"

#include <random>
#include <system_error>

std::filesystem::path MakeTemporaryDirectory(const std::string& prefix) {
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device seed;
  std::mt19937 random(seed());
  // sizeof counts the terminating zero: 37 - 2 = 35, the index of 'z'.
  std::uniform_int_distribution<size_t> digit(0, sizeof kDigits - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 10; ++i) name += kDigits[digit(random)];
    const std::filesystem::path path = parent / name;
    // False means the directory exists, so another name is drawn; a missing parent throws at once.
    if (std::filesystem::create_directory(path)) return path;
  }
  throw std::filesystem::filesystem_error("cannot make a temporary directory", parent,
                                          std::make_error_code(std::errc::file_exists));
}
