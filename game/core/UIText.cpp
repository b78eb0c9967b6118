#include "game/core/UIText.h"

#include "engine/core/Engine.h"
#include "engine/ui/RichText.h"
#include "game/data/DataManager.h"

namespace game {

void UIText::Awake() {
  Relocalize();
}

void UIText::RelocalizeAll() {
  for (UIText* text : engine::FindObjectsOfType<UIText>(true)) text->Relocalize();
}

void UIText::Relocalize() {
  if (masterTextId.empty() || !DataManager::HasInstance()) return;
  auto* texts = DataManager::Instance().MasterTextCollection();
  if (texts == nullptr) return;
  std::string localized = texts->Localize(masterTextId);
  if (!localized.empty()) setText(std::move(localized));
}

void UIText::SetPlainText(std::string_view outsideText) {
  setText(engine::RichText::Escape(outsideText));
}

}  // namespace game
