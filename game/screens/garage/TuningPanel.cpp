#include "game/screens/garage/TuningPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/CustomButton.h"

namespace game {

namespace {
// What shows a button's state: its face when it has one, else its own image.
engine::Graphic* Face(CustomButton* button) {
  if (button->targetGraphic != nullptr) return button->targetGraphic;
  return button->gameObject()->GetComponent<engine::Image>();
}
}  // namespace

void TuningPanel::Bind(engine::LayoutBinder& b) {
  plusButton = b.RequireIn<CustomButton>(gameObject(), "Plus", "CustomButton");
  minusButton = b.RequireIn<CustomButton>(gameObject(), "Minus", "CustomButton");
  for (int i = 0; i < PIP_COUNT; ++i)
    images[static_cast<std::size_t>(i)] =
        b.RequireIn<engine::Image>(gameObject(), "Pips/Pip" + std::to_string(i), "Image");
}

void TuningPanel::Init(int param, std::function<void()> onAdd, std::function<void()> onSub) {
  parameter_ = initialParameter = param;
  plusButton->onClickAction.emplace(std::move(onAdd), ButtonSE::OK, 0.3f);
  minusButton->onClickAction.emplace(std::move(onSub), ButtonSE::OK, 0.3f);
  UpdateImages();
}

int TuningPanel::GetCost() const {
  return std::max(0, parameter_ - initialParameter);
}

void TuningPanel::Add() {
  ++parameter_;
  UpdateImages();
}

void TuningPanel::Sub() {
  --parameter_;
  UpdateImages();
}

void TuningPanel::UpdateState(int tuningParam) {
  const bool canAdd = CanAdd(tuningParam);
  const bool canSub = CanSub();
  if (engine::Graphic* face = Face(plusButton))
    face->color = canAdd ? ACTIVE_BUTTON_COLOR : INACTIVE_BUTTON_COLOR;
  if (engine::Graphic* face = Face(minusButton))
    face->color = canSub ? ACTIVE_BUTTON_COLOR : INACTIVE_BUTTON_COLOR;
  plusButton->SetSE(canAdd ? ButtonSE::OK : ButtonSE::Inactive);
  minusButton->SetSE(canSub ? ButtonSE::OK : ButtonSE::Inactive);
}

void TuningPanel::UpdateImages() {
  for (int i = 0; i < PIP_COUNT; ++i)
    images[static_cast<std::size_t>(i)]->color = i < parameter_ ? USE_COLOR : EMPTY_COLOR;
}

}  // namespace game
