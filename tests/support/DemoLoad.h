#pragma once
// A vehicle archive loaded as the window loads it, with the answers to its
// questions given in advance.

#include <string>

#include "core/ScriptedInteraction.h"
#include "load/LoadedSlot.h"

struct DemoChoice {
  std::string Row = "geometry/van.pkg";  // as "Select model" lists it
  bool Trailer = false;
  int Paintjob = 0;  // 0-based
};

// Picks the model by its row.
class DemoAnswers : public ScriptedInteraction {
 public:
  explicit DemoAnswers(const DemoChoice& choice) : row_(choice.Row) {
    TrailerAnswer = choice.Trailer;
    PaintjobChoice = choice.Paintjob;
  }
  int ChooseModel(const std::vector<std::string>& rows) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == row_) return static_cast<int>(i);
    return 0;
  }

 private:
  std::string row_;
};

// Loads the archive into the slot.
inline LoadResult LoadDemo(const std::string& archive, const DemoChoice& choice, CLoadedSlot& slot) {
  TMyZIP opened;
  opened.Open(archive);
  DemoAnswers answers(choice);
  return LoadIntoSlot(opened, slot, {}, answers);
}
