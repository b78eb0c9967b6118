#include "game/screens/ranking/UserInfoView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/MedalTally.h"

namespace game {

void UserInfoView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Require<engine::CanvasGroup>("", "CanvasGroup");
  userName = b.Require<UIText>("Panel/NameValue", "UIText");
  userId = b.Require<UIText>("Panel/IdValue", "UIText");
  winVSRecord = b.Require<UIText>("Panel/WinValue", "UIText");
  speedValue = b.Require<UIText>("Panel/Tuning/SpeedValue", "UIText");
  steeringValue = b.Require<UIText>("Panel/Tuning/SteeringValue", "UIText");
  accelValue = b.Require<UIText>("Panel/Tuning/AccelValue", "UIText");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Text", "UIText");
  tuningGroup = b.Object("Panel/Tuning");
}

void UserInfoView::Awake() {
  SetSortOrder(UIViewSortOrder::MENU_LAYER);
}

void UserInfoView::BindClose() {
  if (closeButtonText != nullptr) closeButtonText->setText(Localize("close_button"));
  if (closeButton != nullptr)
    closeButton->onClickAction.emplace([this] { UIViewManager::Instance().RemoveView(this); }, ButtonSE::OK,
                                       1.0f);
}

void UserInfoView::InitForSelf() {
  if (userName != nullptr) userName->SetPlainText(GamePlayerPrefs::GetUserName());
  if (userId != nullptr) userId->setText(std::to_string(GamePlayerPrefs::GetUserId()));
  if (winVSRecord != nullptr)
    winVSRecord->setText(fmt::format(fmt::runtime(Localize("user_info_0001")), GamePlayerPrefs::GetVSWin()));
  if (speedValue != nullptr) speedValue->setText(std::to_string(GamePlayerPrefs::GetTuningSpeed()));
  if (steeringValue != nullptr) steeringValue->setText(std::to_string(GamePlayerPrefs::GetTuningSteering()));
  if (accelValue != nullptr) accelValue->setText(std::to_string(GamePlayerPrefs::GetTuningAccel()));
  if (tuningGroup != nullptr) tuningGroup->SetActive(true);
  MedalTally::ShowForPlayer(*gameObject());
  BindClose();
}

void UserInfoView::InitForOthers(const std::string& name, int id, int wins) {
  if (userName != nullptr) userName->SetPlainText(name);
  if (userId != nullptr) userId->setText(std::to_string(id));
  if (winVSRecord != nullptr)
    winVSRecord->setText(fmt::format(fmt::runtime(Localize("user_info_0001")), wins));
  if (tuningGroup != nullptr) tuningGroup->SetActive(false);
  MedalTally::Hide(*gameObject());
  BindClose();
}

}  // namespace game
