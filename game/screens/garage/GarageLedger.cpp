#include "game/screens/garage/GarageLedger.h"

#include <algorithm>
#include <vector>

#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

namespace {

using platform::PlayerPrefs;

// Sets the new balance in memory only; the caller's single save carries it with the goods.
void TakeCoins(int cost) {
  const long long balance = static_cast<long long>(GamePlayerPrefs::GetCoin()) - std::max(0, cost);
  PlayerPrefs::SetInt(GamePlayerPrefs::KEY_COIN, static_cast<int>(std::max(0LL, balance)));
}

}  // namespace

void GarageLedger::ApplyTuning(const Levels& levels, int cost) {
  PlayerPrefs::SetInt(GamePlayerPrefs::TUNING_PARAMETER_KEY, levels.freePoints);
  PlayerPrefs::SetInt(GamePlayerPrefs::SPEED_KEY, levels.speed);
  PlayerPrefs::SetInt(GamePlayerPrefs::STEERING_KEY, levels.steering);
  PlayerPrefs::SetInt(GamePlayerPrefs::ACCEL_KEY, levels.accel);
  TakeCoins(cost);
  PlayerPrefs::Save();
}

bool GarageLedger::BuyAttachment(int attachmentId, int price) {
  std::vector<int> owned = GamePlayerPrefs::GetIntList(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY);
  if (std::find(owned.begin(), owned.end(), attachmentId) != owned.end()) return false;
  owned.push_back(attachmentId);
  PlayerPrefs::SetString(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY, GamePlayerPrefs::EncodeIntList(owned));
  TakeCoins(price);
  PlayerPrefs::Save();
  return true;
}

void GarageLedger::SaveMessages(const std::string& beforeStart, const std::string& start,
                                const std::string& goal, int cost) {
  PlayerPrefs::SetString(GamePlayerPrefs::BEFORE_START_MESSAGE_KEY, beforeStart);
  PlayerPrefs::SetString(GamePlayerPrefs::START_MESSAGE_KEY, start);
  PlayerPrefs::SetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, goal);
  TakeCoins(cost);
  PlayerPrefs::Save();
}

GarageLedger::Levels GarageLedger::StoredLevels() {
  Levels levels;
  levels.speed = GamePlayerPrefs::GetTuningSpeed();
  levels.steering = GamePlayerPrefs::GetTuningSteering();
  levels.accel = GamePlayerPrefs::GetTuningAccel();
  levels.freePoints = GamePlayerPrefs::GetTuningParameter();
  return levels;
}

}  // namespace game
