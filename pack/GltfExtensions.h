#pragma once
// The extensions a glTF file may require of its reader. The pack reads
// quantized attributes, meshopt- and Draco-compressed geometry, WebP
// pictures and paintjob variants; any other required extension is refused
// by name, with the step that writes the file without it. Extensions a file
// uses without requiring them are left alone: it reads without them.

#include <string>
#include <vector>

// Raises PackError naming the first required extension the pack does not read.
void CheckRequiredExtensions(const std::vector<std::string>& required);
