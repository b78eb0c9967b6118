#pragma once

#include "game/data/TutorialProgress.h"

namespace game {

class Tutorial {
 public:
  TutorialProgress progress() const { return progress_; }

  // Reads the stored progress and stores it straight back, so the key exists from the first run on.
  void Load();
  // Stores the progress and flushes.
  void SetProgress(TutorialProgress progress);

 private:
  TutorialProgress progress_ = TutorialProgress::None;
};

}  // namespace game
