#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::Start() {
  RefreshCaption();
}
void Dropdown::OnDisable() {
  Hide();
}

// Out-of-range values are clamped: with 3 options, 7 selects index 2. Setting the current value
// again raises no event, and with no options nothing happens.
void Dropdown::setValue(int v) {
  if (options.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value_) return;
  value_ = v;
  RefreshCaption();
  onValueChanged.Invoke(value_);
}

void Dropdown::RefreshCaption() {
  // options is public and can shrink after a choice was made; the caption then keeps its old text.
  if (captionText != nullptr && value_ >= 0 && value_ < static_cast<int>(options.size()))
    captionText->setText(options[static_cast<size_t>(value_)]);
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (isOpen())
    Hide();
  else
    Show();
}

std::vector<GameObject*> Dropdown::items() const {
  std::vector<GameObject*> out;
  for (const auto& item : items_)
    if (item) out.push_back(item.get());
  return out;
}

void Dropdown::Show() {
  if (isOpen() || options.empty()) return;
  GameObject* list = GameObject::Create("DropdownList", gameObject());
  auto* canvas = list->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kListSortOrder;
  auto* listRect = list->AddComponent<RectTransform>();
  listRect->Stretch();
  // A clear cover over the whole screen takes the tap that closes the list.
  GameObject* blocker = GameObject::Create("Blocker", list);
  auto* blockerRect = blocker->AddComponent<RectTransform>();
  blockerRect->sizeDelta = {20000, 20000};
  auto* blockerImage = blocker->AddComponent<Image>();
  blockerImage->color = {0, 0, 0, 0};
  blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
  GameObject* panel = GameObject::Create("Panel", list);
  auto* panelRect = panel->AddComponent<RectTransform>();
  panelRect->anchorMin = {0, 1};
  panelRect->anchorMax = {1, 1};
  panelRect->pivot = {0.5f, 0};
  panelRect->anchoredPosition = {0, 8};
  panelRect->sizeDelta = {0, itemHeight * static_cast<float>(options.size()) + 16};
  auto* panelImage = panel->AddComponent<Image>();
  panelImage->sprite = listSprite;
  panelImage->type = Image::Type::Sliced;
  panelImage->color = listColor;
  items_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item" + std::to_string(i), panel);
    auto* r = item->AddComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0.5f, 0};
    r->anchoredPosition = {0, 8 + itemHeight * static_cast<float>(i)};
    r->sizeDelta = {-16, itemHeight};
    auto* bg = item->AddComponent<Image>();
    bg->color =
        static_cast<int>(i) == value_ ? glm::vec4(0.55f, 0.8f, 0.35f, 0.35f) : glm::vec4(1, 1, 1, 0.01f);
    auto* button = item->AddComponent<Button>();
    int index = static_cast<int>(i);
    button->onClick.AddListener([this, index] {
      Hide();
      setValue(index);
    });
    GameObject* label = GameObject::Create("Label", item);
    auto* lr = label->AddComponent<RectTransform>();
    lr->Stretch();
    lr->sizeDelta = {-40, 0};
    auto* text = label->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = itemTextColor;
    text->alignment = Text::Anchor::MiddleLeft;
    text->richText = false;
    text->setText(options[i]);
    items_.emplace_back(item);
  }
  list_ = list;
}

// Also called when the list is already closed, for example from OnDisable; the references are then
// simply cleared again.
void Dropdown::Hide() {
  if (GameObject* list = list_.get()) Destroy(list);
  list_.reset();
  items_.clear();
}

}  // namespace engine
