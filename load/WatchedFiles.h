#pragma once
// What a viewer watches to reload a model when its files change, and the
// stamps that tell a change from a touch that changed nothing.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The files a view of the model at `path` is made from: the file itself and,
// for a ".gltf", the buffers and pictures it names beside it. A file that is
// not readable JSON names no others.
std::vector<std::string> FilesOfModel(const std::string& path);

// Per file, its size and time of last change; a missing file has none.
using FileStamps = std::map<std::string, std::pair<uintmax_t, int64_t>>;

// The stamps of the files and of every regular file in the directory (none
// when it is empty).
FileStamps StampsOf(const std::vector<std::string>& files, const std::string& directory);
