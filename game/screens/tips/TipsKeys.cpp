#include "game/screens/tips/TipsKeys.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/TipsData.h"

namespace game::TipsKeys {

void Show(engine::GameObject& tipsView, const TipsData& page) {
  engine::Transform* line = tipsView.transform().Find("Panel/Body/Keys");
  UIText* text = line != nullptr ? line->gameObject()->GetComponent<UIText>() : nullptr;
  if (text == nullptr) return;
  const std::string key = page.textId + "_keys";
  // A text the tables do not have comes back as its own key.
  const std::string keys = page.isImageFull ? key : Localize(key);
  const bool shown = keys != key;
  text->setText(shown ? keys : "");
  line->gameObject()->SetActive(shown);
}

}  // namespace game::TipsKeys
