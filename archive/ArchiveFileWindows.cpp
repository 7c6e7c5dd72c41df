#include "archive/ArchiveSource.h"
#include "archive/FileContents.h"

// Read at once on this platform.
ArchiveSourcePtr ArchiveFromFile(const std::string& path) {
  return ArchiveInMemory(std::make_shared<const std::vector<uint8_t>>(ReadFileContents(path)));
}
