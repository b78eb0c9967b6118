// A player of one result screen, for the kill test. "play PROFILE": the race stores its record, the
// result opens, the player takes the bonus offer and watches the video to the end; a line on stdout
// follows every step that changes what is owed or paid (written after the step's store write):
// raced, paid, rewarded, bonus, done. It then goes on running until it is killed.
// "boot PROFILE": starts the game on that profile and prints "coins N owed M".
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/RaceReward.h"
#include "game/screens/result/ResultView.h"
#include "tests/integration/screens/result/ResultWorld.h"

namespace {

using mowrace::test::ResultWorld;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

int Play(const std::filesystem::path& profile) {
  ResultWorld world(ResultWorld::Ads(true), false, profile);
  game::GamePlayerPrefs::FinishReview();
  ResultWorld::StoreRace(7, 140.0f);
  Say("raced");
  game::ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
  if (view == nullptr) return 1;
  const int start = game::GamePlayerPrefs::GetCoin();
  bool paid = false, rewarded = false, bonus = false, done = false, tappedClip = false;
  float clipTime = 0.0f;
  for (;;) {
    world.Frame();
    const int coins = game::GamePlayerPrefs::GetCoin();
    if (!paid && coins >= start + 20) Say("paid"), paid = true;
    if (!rewarded && paid && game::RaceReward::Owed() > 0) Say("rewarded"), rewarded = true;
    if (!bonus && coins >= start + 40) Say("bonus"), bonus = true;
    if (!done && view->isActive()) Say("done"), done = true;
    if (game::PopupView* popup = world.Popup(); popup != nullptr && popup->yesButton->IsInteractable())
      world.Tap(popup->yesButton->gameObject());
    if (engine::GameObject* close = world.AdCloseButton(); close != nullptr && !tappedClip) {
      clipTime += ResultWorld::kDt;
      if (clipTime > 5.5f) {
        world.Tap(close);
        tappedClip = true;
      }
    }
  }
}

int Boot(const std::filesystem::path& profile) {
  ResultWorld world(ResultWorld::Ads(true), false, profile);
  std::printf("coins %d owed %d\n", game::GamePlayerPrefs::GetCoin(), game::RaceReward::Owed());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  if (mode == "play") return Play(argv[2]);
  if (mode == "boot") return Boot(argv[2]);
  return 2;
}
