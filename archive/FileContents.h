#pragma once
// The bytes of a file, copied into memory with ordinary reads. A mapping
// would be cheaper only by the copy, and a file that shrinks under a mapping
// (an exporter rewriting it, say) ends the process with a bus error; a file
// that changes while it is read here merely reads as damaged.

#include <cstdint>
#include <string>
#include <vector>

// Raises FileOpenError when the file cannot be opened or is a directory.
// A pipe or special file is read to its end.
std::vector<uint8_t> ReadFileContents(const std::string& path);
