/*
 * Finds the bar's buttons and labels by their layout paths, sets the view's sort order and gives
 * the labels their starting text.
 */
#include "game/core/GlobalMenuView.h"

#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void GlobalMenuView::Bind(engine::LayoutBinder& b) {
  backButton = b.Require<CustomButton>("Bar/BackButton", "CustomButton");
  settingsButton = b.Require<CustomButton>("Bar/SettingsButton", "CustomButton");
  coinText = b.Require<UIText>("Bar/Coins/Amount", "UIText");
  titleText = b.Require<UIText>("Bar/Title", "UIText");
}

void GlobalMenuView::Awake() { SetSortOrder(UIViewSortOrder::GLOBAL_MENU_LAYER); }

// Call after Bind; both labels are null until then.
void GlobalMenuView::Init() {
  titleText->setText("");
  coinText->setText("0");
}

}  // namespace game
