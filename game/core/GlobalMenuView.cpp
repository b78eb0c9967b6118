#include "game/core/GlobalMenuView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

namespace {
// "#,0": 1234567 → "1,234,567".
std::string FormatThousands(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
}  // namespace

void GlobalMenuView::Bind(engine::LayoutBinder& b) {
  backButton = b.Require<CustomButton>("Bar/BackButton", "CustomButton");
  settingsButton = b.Require<CustomButton>("Bar/SettingsButton", "CustomButton");
  coinText = b.Require<UIText>("Bar/Coins/Amount", "UIText");
  titleText = b.Require<UIText>("Bar/Title", "UIText");
}

void GlobalMenuView::Awake() { SetSortOrder(UIViewSortOrder::GLOBAL_MENU_LAYER); }

void GlobalMenuView::Init() {
  UpdateText();
  UpdateName();
  UpdateCoin();
}

void GlobalMenuView::UpdateText() {}

void GlobalMenuView::UpdateName() { titleText->setText(GamePlayerPrefs::GetUserName()); }

void GlobalMenuView::UpdateCoin() { coinText->setText(FormatThousands(GamePlayerPrefs::GetCoin())); }

void GlobalMenuView::SetGarageMode() {
  backButton->gameObject()->SetActive(false);
  settingsButton->gameObject()->SetActive(true);
}

void GlobalMenuView::SetCourseMode(std::function<void()> onBack) {
  backButton->gameObject()->SetActive(true);
  settingsButton->gameObject()->SetActive(false);
  backButton->onClickAction.emplace(std::move(onBack), ButtonSE::Cancel, 1.0f);
}

void GlobalMenuView::SetVSRoomMode(std::function<void()> onBack) { SetCourseMode(std::move(onBack)); }

}  // namespace game
