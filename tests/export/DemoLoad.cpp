/*
 * Loads an archive through the viewer's own load sequence without a window. A local class plays
 * both the user, answering from the DemoChoice, and the host, sending textures to the caller's
 * store. It holds references to the state and the store, so both must outlive the load.
 */
#include "DemoLoad.h"

#include "RecordingHost.h"
#include "core/ScriptedInteraction.h"
#include "load/LoadSequence.h"
#include "load/TextureStage.h"

C3DModel LoadDemo(const std::string& archive, const DemoChoice& choice, TextureStore& store) {
  // Answers the window's questions from the choice and loads the textures as the view does.
  class Answers : public ScriptedInteraction, public RecordingHost {
   public:
    Answers(const DemoChoice& choice, ViewerState& state, TextureStore& store)
        : row_(choice.Row), state_(state), store_(store) {
      TrailerAnswer = choice.Trailer;
      PaintjobChoice = choice.Paintjob;
    }
    int ChooseModel(const std::vector<std::string>& rows) override {
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == row_) return static_cast<int>(i);
      // A row that is not listed falls back to the first one.
      return 0;
    }
    void LoadTextures(C3DModel& model, int slot) override {
      store_.ClearSlot(slot);
      LoadModelTextures(model, slot, state_.ArchivePath, state_, *this, store_);
    }

   private:
    std::string row_;
    ViewerState& state_;
    TextureStore& store_;
  };
  ViewerState state;
  state.ArchivePath = archive;
  Answers answers(choice, state, store);
  C3DModel model;
  // The same object is passed twice, as the interaction and as the host.
  LoadModel(model, 0, state, answers, answers);
  return model;
}
