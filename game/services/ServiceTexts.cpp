#include "game/services/ServiceTexts.h"

#include "game/core/GameText.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {
namespace {

struct BuiltIn {
  std::string_view key;
  std::string_view english;
  std::string_view japanese;
};

constexpr BuiltIn kTexts[] = {
    {"sns_copied_0001", "The message is on the clipboard. Paste it wherever you want to share it.",
     "メッセージをクリップボードにコピーしました。シェアしたい場所に貼り付けてください。"},
    {"achievement_title", "Achievements", "実績"},
};

}  // namespace

std::string ServiceText(std::string_view key) {
  if (DataManager::HasInstance())
    if (auto* texts = DataManager::Instance().MasterTextCollection())
      if (texts->masterDictionary.count(std::string(key)) != 0) return texts->Localize(key);
  for (const BuiltIn& text : kTexts) {
    if (text.key != key) continue;
    const bool japanese = GamePlayerPrefs::GetLanguage() == platform::SystemLanguage::Japanese;
    return std::string(japanese ? text.japanese : text.english);
  }
  return std::string(key);
}

}  // namespace game
