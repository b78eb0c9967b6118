#pragma once

#include <string_view>

namespace game {

// The coins a finished time attack has earned but the result screen has not paid yet. The race records
// the reward as owed in the same write as its best time; the result screen pays it and clears the debt
// in one write; a debt that no result screen ever paid (the program was stopped in between) is paid at
// the next start. A kill at any moment therefore neither loses a reward nor pays it twice.
class RaceReward {
 public:
  static constexpr std::string_view OWED_KEY = "RaceRewardOwed";

  // Adds `coins` to the debt without flushing the store: the caller's own flushing write carries it.
  static void OweWithNextWrite(int coins);
  // Adds `coins` to the debt and flushes at once (a watched video's bonus, earned before it is shown).
  static void Owe(int coins);
  // Pays `coins` and takes them off the debt (never below nothing), in one write.
  static void Pay(int coins);
  // Pays the whole debt, in one write; what was paid.
  static int PayLeftover();
  static int Owed();
};

}  // namespace game
