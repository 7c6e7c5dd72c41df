#pragma once
// The question a save dialog asks before a file is replaced, asked by the
// window once the name is complete, and answerable by a script.

#include <string>
#include <vector>

#include "core/UserInteraction.h"

// True when `path` may be written: nothing is there yet, or the person
// agreed to replace what is.
bool MayWriteFile(const std::string& path, UserInteraction& ui);

// The same for several files written together: one question names those
// that are there.
bool MayWriteFiles(const std::vector<std::string>& paths, UserInteraction& ui);
