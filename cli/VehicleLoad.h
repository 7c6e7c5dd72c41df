#pragma once
// The viewer's load of one archive into one model slot, answered from the
// command line, with failures turned into one reason.

#include <string>

#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "load/ViewerSession.h"

// Nothing was loaded; what() is the viewer's own message. Exit status 1.
class LoadFailure : public KarveloError {
 public:
  LoadFailure(const std::string& archive, const std::string& reason)
      : KarveloError(reason), Archive(archive) {}
  std::string Archive;
};

// The answers a person would give in the window's dialogs.
struct VehicleChoice {
  std::string Model;     // a model name as "Select model" lists it without "geometry/" and ".pkg";
                         // empty: the first
  bool Trailer = false;  // "Do you want to load trailer?"
  int Paintjob = 1;      // 1-based
};

// Answers from a VehicleChoice; a model that the archive lacks ends the load.
class CliInteraction : public ScriptedInteraction {
 public:
  explicit CliInteraction(const VehicleChoice& choice);
  int ChooseModel(const std::vector<std::string>& rows) override;

 private:
  std::string wantedModel_;
};

// Opens `archive` as the session's vehicle. Throws LoadFailure with the
// load's own reason when nothing was loaded, when the file is not a readable
// regular file, or when the archive lacks the chosen model or paintjob. A
// model without faces loads; the entries it could not read are warned of on
// stderr, one line each.
LoadResult LoadVehicle(ViewerSession& session, const std::string& archive,
                       const VehicleChoice& choice, CliInteraction& ui);

// The session's background as the window loads it: the first model, no
// trailer, the first paintjob; the load's messages on stderr. Throws as
// LoadVehicle.
LoadResult LoadBackground(ViewerSession& session, const std::string& archive);

struct TextureChoice;

// The textures directory over the vehicle's textures, with the night
// pictures when asked; nothing without a directory.
void LoadDirectoryTextures(ViewerSession& session, const TextureChoice& choice,
                           UserInteraction& ui);
