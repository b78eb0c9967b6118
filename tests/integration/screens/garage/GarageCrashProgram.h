#pragma once

#include <string>

#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/GarageLedger.h"

namespace mowrace::test {

// The paid changes of the garage's kill test, in order, and what the store must look like after any
// number of them.
struct GarageCrashProgram {
  static constexpr int kStartCoins = 100000;
  static constexpr int kAttachments = 14;
  static constexpr int kTuningSteps = 5;
  static constexpr int kSteps = kAttachments + kTuningSteps + 1;

  static int AttachmentPrice(int id) { return 10 * id; }

  // The levels after `done` tuning steps: speed up to 4, then steering.
  static game::GarageLedger::Levels LevelsAfter(int done) {
    const int speed = done < 4 ? done : 4;
    const int steering = done > 4 ? done - 4 : 0;
    return {speed, steering, 0, 5 - speed - steering};
  }

  static void Apply(int step) {
    if (step < kAttachments) {
      game::GarageLedger::BuyAttachment(step + 1, AttachmentPrice(step + 1));
    } else if (step < kAttachments + kTuningSteps) {
      game::GarageLedger::ApplyTuning(LevelsAfter(step - kAttachments + 1), 20);
    } else {
      game::GarageLedger::SaveMessages("before", "start", "goal", 10);
    }
  }

  // The coins after the first `done` steps.
  static int CoinsAfter(int done) {
    int coins = kStartCoins;
    for (int step = 0; step < done; ++step)
      coins -= step < kAttachments ? AttachmentPrice(step + 1) : step < kAttachments + kTuningSteps ? 20 : 10;
    return coins;
  }
};

}  // namespace mowrace::test
