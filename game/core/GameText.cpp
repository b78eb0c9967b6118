#include "game/core/GameText.h"

#include <fmt/format.h>

#include "game/data/DataManager.h"

namespace game {

std::string Localize(std::string_view key) {
  if (DataManager::HasInstance())
    if (auto* texts = DataManager::Instance().MasterTextCollection()) return texts->Localize(key);
  return std::string(key);
}

std::string LocalizeCount(std::string_view key, long long count) {
  const std::string text = count == 1 ? Localize(std::string(key) + "_one") : Localize(key);
  return fmt::format(fmt::runtime(text), count);
}

}  // namespace game
