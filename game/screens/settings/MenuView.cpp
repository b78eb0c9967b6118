#include "game/screens/settings/MenuView.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/DressingRoomView.h"
#include "game/screens/garage/TuningView.h"
#include "game/screens/settings/LicenseView.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/screens/settings/SettingsView.h"
#include "platform/prefs/DeviceLanguage.h"

namespace game {

namespace {

// Removes the view a field remembers and forgets it.
void CloseAndForget(engine::Ref<UIView>& view) {
  UIViewManager::Instance().RemoveView(view.get());
  view.reset();
}

}  // namespace

void MenuView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Optional<engine::CanvasGroup>("");
  settingsButton = b.Require<CustomButton>("Panel/SettingsButton", "CustomButton");
  languageSettingsButton = b.Require<CustomButton>("Panel/LanguageButton", "CustomButton");
  messageSettingsButton = b.Require<CustomButton>("Panel/MessageSettingsButton", "CustomButton");
  licenseButton = b.Require<CustomButton>("Panel/LicenseButton", "CustomButton");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  settingsButtonText = b.Require<UIText>("Panel/SettingsButton/Label", "UIText");
  languageSettingsButtonText = b.Require<UIText>("Panel/LanguageButton/Label", "UIText");
  messageSettingsButtonText = b.Require<UIText>("Panel/MessageSettingsButton/Label", "UIText");
  licenseButtonText = b.Require<UIText>("Panel/LicenseButton/Label", "UIText");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Label", "UIText");
}

void MenuView::Awake() {
  SetSortOrder(UIViewSortOrder::MENU_LAYER);
}

void MenuView::Init(std::function<void()> close) {
  onClose = std::move(close);
  UpdateText();
  closeButton->onClickAction.emplace([this] { OnBack(); }, ButtonSE::Cancel, 1.0f);
  settingsButton->onClickAction.emplace([this] { OnOpenSettings(); }, ButtonSE::OK, 1.0f);
  languageSettingsButton->onClickAction.emplace([this] { OnOpenLanguageSettings(); }, ButtonSE::OK, 1.0f);
  messageSettingsButton->onClickAction.emplace([this] { OnOpenMessageSettings(); }, ButtonSE::OK, 1.0f);
  licenseButton->onClickAction.emplace([this] { OnOpenLicense(); }, ButtonSE::OK, 1.0f);
}

void MenuView::UpdateText() {
  settingsButtonText->setText(Localize("settings_button"));
  messageSettingsButtonText->setText(Localize("message_settings_button"));
  licenseButtonText->setText(Localize("license_button"));
  languageSettingsButtonText->setText(Localize("language_button"));
  closeButtonText->setText(Localize("close_button"));
}

void MenuView::OnOpenSettings() {
  auto* view = UIViewManager::Instance().AddView<SettingsView>(UIViewName::settingsView, true);
  if (view == nullptr) return;
  settingsView = view;
  view->Init([this] { CloseAndForget(settingsView); });
}

void MenuView::OnOpenMessageSettings() {
  auto* view = UIViewManager::Instance().AddView<MessageSettingView>(UIViewName::messageSettingView, true);
  if (view == nullptr) return;
  messageSettingView = view;
  view->Init([this] { CloseAndForget(messageSettingView); });
}

void MenuView::OnOpenLanguageSettings() {
  UIView* view = UIViewManager::Instance().AddView(UIViewName::languageSettingsView, true);
  auto* screen = dynamic_cast<ILanguageScreen*>(view);
  if (screen == nullptr) {
    engine::Debug::LogWarning("menu: the language screen is not available");
    if (view != nullptr) UIViewManager::Instance().RemoveView(view);
    return;
  }
  languageSettingsView = view;
  screen->Init(
      platform::DeviceLanguage::Name(GamePlayerPrefs::GetLanguage()),
      [this] {
        CloseAndForget(languageSettingsView);
        ApplyLanguageChange();
      },
      [this] { CloseAndForget(languageSettingsView); });
}

void MenuView::ApplyLanguageChange() {
  UIText::RelocalizeAll();
  if (GameSceneManager* manager = GameSceneManager::Instance()) {
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateText();
  }
  UIViewManager& views = UIViewManager::Instance();
  if (auto* menu = dynamic_cast<MenuView*>(views.GetView(UIViewName::menuView))) menu->UpdateText();
  if (auto* settings = dynamic_cast<SettingsView*>(views.GetView(UIViewName::settingsView)))
    settings->UpdateText();
  if (auto* dressing = dynamic_cast<DressingRoomView*>(views.GetView(UIViewName::dressingRoomView)))
    dressing->UpdateText();
  if (auto* license = dynamic_cast<LicenseView*>(views.GetView(LicenseView::VIEW_NAME)))
    license->UpdateText();
  // Entering home again sets every text of the scene; until the home scene exists the screens above
  // have already been redrawn in place.
  if (std::shared_ptr<BaseScene> home = SceneFactory::Create(SceneType::Home)) {
    if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(home, true);
  } else {
    engine::Debug::LogWarning("menu: no home scene to enter after the language change");
  }
}

void MenuView::OnOpenLicense() {
  auto* view = UIViewManager::Instance().AddView<LicenseView>(LicenseView::VIEW_NAME, true);
  if (view == nullptr) return;
  licensePopupView = view;
  view->Init([this] { CloseAndForget(licensePopupView); });
}

void MenuView::OnBack() {
  if (onClose) onClose();
}

}  // namespace game
