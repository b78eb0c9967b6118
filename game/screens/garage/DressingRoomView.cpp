#include "game/screens/garage/DressingRoomView.h"

#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomButton.h"
#include "game/core/UIViewSortOrder.h"
#include "game/screens/garage/DressingPanel.h"

namespace game {

void DressingRoomView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Require<engine::CanvasGroup>("", "CanvasGroup");
  dressingPanel = b.Require<DressingPanel>("Panel", "DressingPanel");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
}

void DressingRoomView::Awake() {
  SetSortOrder(UIViewSortOrder::SETTINGS_LAYER);
}

void DressingRoomView::Init(std::function<void()> close) {
  onClose = std::move(close);
  closeButton->onClickAction.emplace([this] { OnBack(); }, ButtonSE::Cancel, 1.0f);
  dressingPanel->Init();
}

void DressingRoomView::UpdateText() {
  dressingPanel->Init();
}

void DressingRoomView::OnBack() {
  if (onClose) onClose();
}

}  // namespace game
