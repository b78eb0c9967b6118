/*
 * Asks for the manager, then its text collection, and returns a copy of the key if either is
 * missing.
 */
#include "game/core/GameText.h"

#include "game/data/DataManager.h"

namespace game {

std::string Localize(std::string_view key) {
  if (DataManager::HasInstance())
    if (auto* texts = DataManager::Instance().MasterTextCollection()) return texts->Localize(key);
  return std::string(key);
}

}  // namespace game
