#include "game/core/LoadingView.h"

#include "game/core/LoadingSpinner.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void LoadingView::Bind(engine::LayoutBinder& b) {
  loadingSpinner = b.Require<LoadingSpinner>("Spinner", "LoadingSpinner");
}
void LoadingView::Awake() {
  SetSortOrder(UIViewSortOrder::LOADING_LAYER);
}
void LoadingView::Play() {
  loadingSpinner->Play();
}
void LoadingView::Stop() {
  loadingSpinner->ForceStop();
}
void LoadingView::ForceStop() {
  loadingSpinner->ForceStop();
}

}  // namespace game
