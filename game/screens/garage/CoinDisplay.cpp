#include "game/screens/garage/CoinDisplay.h"

#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"

namespace game {

std::string FormatCoins(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

void RefreshGlobalCoins() {
  if (GameSceneManager* manager = GameSceneManager::Instance())
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateCoin();
}

}  // namespace game
