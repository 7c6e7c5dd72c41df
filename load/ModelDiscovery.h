#pragma once
// Finding the vehicle models of an archive and extracting the chosen one.

#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/UserInteraction.h"

struct ModelGeometry {
  std::vector<std::string> Rows;  // "geometry/" + base name, one per recognised entry
  std::string ModelName;          // lower case, no directory, no ".pkg"
  StreamPtr Stream;               // the chosen geometry, or nothing
  // Without a stream: why the chosen entry, though there, cannot be read,
  // or why the file has no readable directory; empty when there is no
  // geometry entry.
  std::string Unreadable;
};

// The recognised models as the "Select model" window lists them.
std::vector<std::string> RecognisedModels(const TMyZIP& archive);
// Recognises the models, lets the user choose when there are several, and
// extracts "geometry/" + ModelName + ".pkg".
ModelGeometry FindModelGeometry(const TMyZIP& archive, UserInteraction& ui);
