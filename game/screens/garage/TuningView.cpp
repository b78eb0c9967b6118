#include "game/screens/garage/TuningView.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/Constants.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/CoinDisplay.h"
#include "game/screens/garage/TuningPanel.h"
#include "game/services/AdsUtility.h"
#include "game/services/Utility.h"

namespace game {

void TuningView::Bind(engine::LayoutBinder& b) {
  speedPanel = b.Require<TuningPanel>("Panel/Speed", "TuningPanel");
  steeringPanel = b.Require<TuningPanel>("Panel/Steering", "TuningPanel");
  accelPanel = b.Require<TuningPanel>("Panel/Accel", "TuningPanel");
  tuningValue = b.Require<UIText>("Panel/Side/Points/Value", "UIText");
  coinValue = b.Require<UIText>("Panel/Side/Price/Value", "UIText");
  tuningButton = b.Require<CustomButton>("Panel/Side/TuningButton", "CustomButton");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
}

void TuningView::Awake() {
  SetSortOrder(UIViewSortOrder::SETTINGS_LAYER);
}

void TuningView::Init(std::function<void()> close) {
  onClose = std::move(close);
  const int speed = GamePlayerPrefs::GetTuningSpeed();
  const int steering = GamePlayerPrefs::GetTuningSteering();
  const int accel = GamePlayerPrefs::GetTuningAccel();
  tuningParameter = std::max(0, Constants::TUNING_PARAMRETER_MAX - speed - steering - accel);
  GamePlayerPrefs::SetTuningParameter(tuningParameter);
  tuningValue->setText(std::to_string(tuningParameter));

  speedPanel->Init(
      speed, [this] { Add(speedPanel); }, [this] { Sub(speedPanel); });
  steeringPanel->Init(
      steering, [this] { Add(steeringPanel); }, [this] { Sub(steeringPanel); });
  accelPanel->Init(
      accel, [this] { Add(accelPanel); }, [this] { Sub(accelPanel); });

  closeButton->onClickAction.emplace(
      [this] {
        if (onClose) onClose();
      },
      ButtonSE::Cancel, 1.0f);
  tuningButton->onClickAction.emplace([this] { OnTuning(); }, ButtonSE::OK, 1.0f);
  UpdatePanel();
}

int TuningView::Price() const {
  return Constants::TUNING_COST * (speedPanel->GetCost() + steeringPanel->GetCost() + accelPanel->GetCost());
}

GarageLedger::Levels TuningView::PendingLevels() const {
  return {speedPanel->Parameter(), steeringPanel->Parameter(), accelPanel->Parameter(), tuningParameter};
}

void TuningView::Add(TuningPanel* panel) {
  if (panel->CanAdd(tuningParameter)) {
    --tuningParameter;
    tuningValue->setText(std::to_string(tuningParameter));
    panel->Add();
  }
  UpdatePanel();
}

void TuningView::Sub(TuningPanel* panel) {
  if (tuningParameter <= Constants::TUNING_PARAMRETER_MAX && panel->CanSub()) {
    ++tuningParameter;
    tuningValue->setText(std::to_string(tuningParameter));
    panel->Sub();
  }
  UpdatePanel();
}

void TuningView::UpdatePanel() {
  for (TuningPanel* panel : {speedPanel, steeringPanel, accelPanel}) panel->UpdateState(tuningParameter);
  coinValue->setText(FormatCoins(Price()));
}

void TuningView::OnTuning() {
  const int price = Price();
  if (Utility::CanUseCoin(price)) {
    Tuning(price);
    return;
  }
  // The video may run while the scene changes under it; a screen that has gone pays for nothing.
  engine::Ref<TuningView> self(this);
  AdsUtility::ShowConfirmAds(
      Localize("tuning_title"),
      [self, price] {
        if (TuningView* view = self.get()) view->Tuning(price);
      },
      nullptr);
}

void TuningView::Tuning(int cost) {
  GarageLedger::ApplyTuning(PendingLevels(), cost);
  RefreshGlobalCoins();
  Init(onClose);
  Utility::ShowOkMessage(Localize("tuning_title"), Localize("tuning_info_0001"), nullptr);
}

}  // namespace game
