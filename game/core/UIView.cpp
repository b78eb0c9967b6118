#include "game/core/UIView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/core/UIViewManager.h"

namespace game {

engine::Canvas* UIView::canvas() const {
  return gameObject()->GetComponent<engine::Canvas>();
}

void UIView::SetSortOrder(int order) {
  engine::Canvas* c = canvas();
  if (c == nullptr) c = gameObject()->AddComponent<engine::Canvas>();
  c->sortingOrder = order;
}

void UIView::Show() {
  gameObject()->SetActive(true);
}
void UIView::Hide() {
  gameObject()->SetActive(false);
}
bool UIView::isShown() const {
  return gameObject()->activeSelf();
}

ButtonAction UIView::CreateActionWithClose(std::function<void()> action) {
  // The action may outlive the view, so it captures a Ref instead of a bare this; RemoveView
  // returns early for a view already gone.
  engine::Ref<UIView> self(this);
  return ButtonAction(
      [self, action = std::move(action)] {
        if (action) action();
        UIViewManager::Instance().RemoveView(self.get());
      },
      ButtonSE::OK, 1.0f);
}

}  // namespace game
