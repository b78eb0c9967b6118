#include "game/core/PlateLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"

namespace game {

engine::Text* MakePlateLabel(engine::GameObject* parent, const char* name, float fontSize,
                             glm::vec4 backdrop) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->sizeDelta = {420.0f, fontSize * 1.6f};
  auto* bg = object->AddComponent<engine::Image>();
  bg->sprite = engine::Shapes::RoundedRect(fontSize * 0.8f);
  bg->type = engine::Image::Type::Sliced;
  bg->color = backdrop;
  bg->raycastTarget = false;
  engine::GameObject* label = engine::GameObject::Create("Text", object);
  label->AddComponent<engine::RectTransform>()->Stretch();
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->bold = true;
  text->wrap = false;
  text->richText = false;
  text->alignment = engine::Text::Anchor::MiddleCenter;
  text->color = glm::vec4(1.0f);
  object->SetActive(false);
  return text;
}

}  // namespace game
