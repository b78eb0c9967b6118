#include "game/race/RaceReward.h"

#include <algorithm>
#include <limits>

#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

namespace {

int Clamped(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

int RaceReward::Owed() {
  return platform::PlayerPrefs::GetInt(OWED_KEY, 0);
}

void RaceReward::OweWithNextWrite(int coins) {
  if (coins <= 0) return;
  platform::PlayerPrefs::SetInt(OWED_KEY, Clamped(static_cast<long long>(Owed()) + coins));
}

void RaceReward::Owe(int coins) {
  if (coins <= 0) return;
  OweWithNextWrite(coins);
  platform::PlayerPrefs::Save();
}

void RaceReward::Pay(int coins) {
  if (coins <= 0) return;
  // The store writes its file whole, so the balance and the debt change together or not at all.
  const int owed = Owed();
  platform::PlayerPrefs::SetInt(GamePlayerPrefs::KEY_COIN,
                                Clamped(static_cast<long long>(GamePlayerPrefs::GetCoin()) + coins));
  if (owed > coins)
    platform::PlayerPrefs::SetInt(OWED_KEY, owed - coins);
  else
    platform::PlayerPrefs::DeleteKey(OWED_KEY);
  platform::PlayerPrefs::Save();
}

int RaceReward::PayLeftover() {
  const int owed = Owed();
  if (owed <= 0) {
    if (platform::PlayerPrefs::HasKey(OWED_KEY)) {
      platform::PlayerPrefs::DeleteKey(OWED_KEY);
      platform::PlayerPrefs::Save();
    }
    return 0;
  }
  Pay(owed);
  return owed;
}

}  // namespace game
