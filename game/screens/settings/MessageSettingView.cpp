#include "game/screens/settings/MessageSettingView.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/Constants.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterTextCollection.h"
#include "game/screens/garage/CoinDisplay.h"
#include "game/screens/garage/GarageLedger.h"
#include "game/server/GetMessage.h"
#include "game/server/SaveMessage.h"
#include "game/services/AdsUtility.h"
#include "game/services/AnalysticUtility.h"
#include "game/services/Utility.h"
#include "sim/contract/ServerContract.h"

namespace game {

void MessageSettingView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Optional<engine::CanvasGroup>("");
  beforeStartMessageInput = b.Require<engine::InputField>("Panel/BeforeStart/Input", "InputField");
  startMessageInput = b.Require<engine::InputField>("Panel/Start/Input", "InputField");
  goalMessageInput = b.Require<engine::InputField>("Panel/Goal/Input", "InputField");
  revertBeforeStartMessageButton = b.Require<CustomButton>("Panel/BeforeStart/RevertButton", "CustomButton");
  revertStartMessageButton = b.Require<CustomButton>("Panel/Start/RevertButton", "CustomButton");
  revertGoalMessageButton = b.Require<CustomButton>("Panel/Goal/RevertButton", "CustomButton");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  saveButton = b.Require<CustomButton>("Panel/SaveButton", "CustomButton");
  coinValueText = b.Require<UIText>("Panel/Cost/Value", "UIText");
}

void MessageSettingView::Awake() {
  SetSortOrder(UIViewSortOrder::MESSAG_SETTING_LAYER);
}

void MessageSettingView::Init(std::function<void()> close) {
  onClose = std::move(close);
  userId = GamePlayerPrefs::GetUserId();
  userName = GamePlayerPrefs::GetUserName();
  coinValueText->setText(FormatCoins(Constants::MESSAGE_SETTINGS_COST));
  for (engine::InputField* input : {beforeStartMessageInput, startMessageInput, goalMessageInput})
    input->characterLimit = static_cast<int>(contract::limit::kMaxMessageLength);
  closeButton->onClickAction.emplace([this] { OnBack(); }, ButtonSE::Cancel, 1.0f);
  saveButton->onClickAction.emplace([this] { OnSave(); }, ButtonSE::OK, 1.0f);
  revertBeforeStartMessageButton->onClickAction.emplace([this] { RevertBeforeStartMessage(); },
                                                        ButtonSE::Cancel, 1.0f);
  revertStartMessageButton->onClickAction.emplace([this] { RevertStartMessage(); }, ButtonSE::Cancel, 1.0f);
  revertGoalMessageButton->onClickAction.emplace([this] { RevertGoalMessage(); }, ButtonSE::Cancel, 1.0f);
  RevertBeforeStartMessage();
  RevertStartMessage();
  RevertGoalMessage();
}

std::string MessageSettingView::CleanMessage(std::string_view typed) {
  std::string out;
  std::size_t codePoints = 0;
  std::size_t i = 0;
  while (i < typed.size() && codePoints < contract::limit::kMaxMessageLength) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    bool whole = length > 0 && i + length <= typed.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      ++i;
      continue;
    }
    if (length > 1 || (lead >= 0x20 && lead != 0x7F)) {
      out.append(typed.substr(i, length));
      ++codePoints;
    }
    i += length;
  }
  return out;
}

namespace {
// A text of the message screen with the price put in.
std::string CoinText(const char* key, int cost) {
  MasterTextCollection* texts =
      DataManager::HasInstance() ? DataManager::Instance().MasterTextCollection() : nullptr;
  return texts != nullptr ? texts->LocalizeFormat(key, FormatCoins(cost)) : Localize(key);
}
}  // namespace

void MessageSettingView::OnSave() {
  constexpr int cost = Constants::MESSAGE_SETTINGS_COST;
  engine::Ref<MessageSettingView> self(this);
  auto saveAndTell = [self] {
    if (MessageSettingView* view = self.get()) {
      view->Save(cost);
      view->TellSaved(cost);
    }
  };
  if (!Utility::CanUseCoin(cost)) {
    AdsUtility::ShowConfirmAds(Localize("menu_message_title"), saveAndTell, nullptr);
    return;
  }
  // Coins are only taken once the player has said yes to the price.
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  popup->Init(Localize("menu_message_title"), CoinText("message_save_confirm", cost), saveAndTell, nullptr);
  popup->SetYesNo();
  popup->SetTextAlign(PopupView::Layout::Center);
}

void MessageSettingView::Save(int cost) {
  const std::string before = CleanMessage(beforeStartMessageInput->text());
  const std::string start = CleanMessage(startMessageInput->text());
  const std::string goal = CleanMessage(goalMessageInput->text());
  GarageLedger::SaveMessages(before, start, goal, cost);
  RefreshGlobalCoins();
  SaveMessage::Save(userId, userName, GetMessage::MessageSet(before, start, goal).ToJson(),
                    [](std::int64_t code) {
                      if (code != 200)
                        engine::Debug::LogWarning("race messages not saved on the server: {}", code);
                    });
  AnalysticUtility::ChangeMessage(before, start, goal);
}

void MessageSettingView::TellSaved(int cost) {
  // The question (or the video offer) closes once its answer returns; the notice follows it, and its OK
  // closes this screen.
  StartSequence([](engine::Ref<MessageSettingView> self, int cost) -> engine::Sequence {
    co_await engine::WaitUntil(
        [] { return UIViewManager::Instance().GetView(UIViewName::popupView) == nullptr; });
    if (!self) co_return;
    Utility::ShowOkMessage(Localize("menu_message_title"), CoinText("message_saved", cost), [self] {
      if (MessageSettingView* view = self.get()) view->OnBack();
    });
  }(engine::Ref<MessageSettingView>(this), cost));
}

void MessageSettingView::OnBack() {
  if (onClose) onClose();
}

void MessageSettingView::RevertBeforeStartMessage() {
  beforeStartMessageInput->setText(GamePlayerPrefs::GetString(GamePlayerPrefs::BEFORE_START_MESSAGE_KEY, ""));
}
void MessageSettingView::RevertStartMessage() {
  startMessageInput->setText(GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, ""));
}
void MessageSettingView::RevertGoalMessage() {
  goalMessageInput->setText(GamePlayerPrefs::GetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, ""));
}

}  // namespace game
