#include "game/screens/vs/VSRoomView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomButton.h"
#include "game/core/LoadingSpinner.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void VSRoomView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Require<engine::CanvasGroup>("", "CanvasGroup");
  cancelButton = b.Require<CustomButton>("Panel/CancelButton", "CustomButton");
  loadingSpinner = b.Require<LoadingSpinner>("Panel/Spinner", "LoadingSpinner");
}

void VSRoomView::Awake() {
  SetSortOrder(UIViewSortOrder::VS_ROOM);
}

void VSRoomView::Init(std::function<void()> onCancel) {
  if (cancelButton != nullptr)
    cancelButton->onClickAction.emplace(std::move(onCancel), ButtonSE::Cancel, 1.0f);
}

void VSRoomView::StartSearch() {
  if (loadingSpinner != nullptr) loadingSpinner->Play();
}

void VSRoomView::StopSearch() {
  if (loadingSpinner != nullptr) loadingSpinner->Stop();
}

}  // namespace game
