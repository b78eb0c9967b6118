/*
 * Keeps the tutorial progress in memory and in the player preferences, both written by
 * SetProgress; a missing key loads as None.
 */
#include "game/data/Tutorial.h"

#include "game/data/GamePlayerPrefs.h"

namespace game {

void Tutorial::Load() {
  SetProgress(
      static_cast<TutorialProgress>(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS, 0)));
}

void Tutorial::SetProgress(TutorialProgress progress) {
  progress_ = progress;
  GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS, static_cast<int>(progress));
}

}  // namespace game
