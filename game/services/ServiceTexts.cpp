/*
 * Passes the key to Localize, the game's common text lookup.
 */
#include "game/services/ServiceTexts.h"

#include "game/core/GameText.h"

namespace game {

std::string ServiceText(std::string_view key) {
  return Localize(key);
}

}  // namespace game
