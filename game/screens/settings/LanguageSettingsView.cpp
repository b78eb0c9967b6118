#include "game/screens/settings/LanguageSettingsView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

namespace {
constexpr float kStepInterval = 0.3f;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

void LanguageSettingsView::Bind(engine::LayoutBinder& b) {
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (canvasGroup == nullptr) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  languageTitleText = b.Require<UIText>("Panel/Title", "UIText");
  languageDescriptionText = b.Require<UIText>("Panel/Description", "UIText");
  languageText = b.Require<UIText>("Panel/Chooser/Language", "UIText");
  prevButton = b.Require<CustomButton>("Panel/Chooser/PrevButton", "CustomButton");
  nextButton = b.Require<CustomButton>("Panel/Chooser/NextButton", "CustomButton");
  okButton = b.Require<CustomButton>("Panel/Buttons/OkButton", "CustomButton");
  okButtonText = b.Require<UIText>("Panel/Buttons/OkButton/Label", "UIText");
  cancelButton = b.Require<CustomButton>("Panel/Buttons/CancelButton", "CustomButton");
  cancelButtonText = b.Require<UIText>("Panel/Buttons/CancelButton/Label", "UIText");
}

void LanguageSettingsView::Awake() {
  SetSortOrder(SORT_ORDER);
}

std::optional<platform::SystemLanguage> LanguageSettingsView::ParseLanguage(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "japanese" || n == "ja" ||
      n == std::to_string(static_cast<int>(platform::SystemLanguage::Japanese)))
    return platform::SystemLanguage::Japanese;
  if (n == "english" || n == "en" || n == std::to_string(static_cast<int>(platform::SystemLanguage::English)))
    return platform::SystemLanguage::English;
  return std::nullopt;
}

void LanguageSettingsView::Init(const std::string& lang, std::function<void()> onOk,
                                std::function<void()> onCancel) {
  languageList = {platform::SystemLanguage::Japanese, platform::SystemLanguage::English};
  const auto parsed = ParseLanguage(lang);
  const int index = parsed ? GetLanguageIndex(*parsed) : -1;
  currentIndex = index >= 0 ? index : 1;
  onOk_ = std::move(onOk);
  onCancel_ = std::move(onCancel);
  languageTitleText->setText(Localize("language_settings_title"));
  languageDescriptionText->setText(Localize("language_settings_description"));
  okButtonText->setText(Localize("ok_button"));
  cancelButtonText->setText(Localize("cancel_button"));
  ShowLanguage();
  okButton->onClickAction.emplace([this] { OnOk(); }, ButtonSE::OK, 1.0f);
  cancelButton->onClickAction.emplace([this] { OnCancel(); }, ButtonSE::Cancel, 1.0f);
  nextButton->onClickAction.emplace([this] { OnNext(); }, ButtonSE::OK, kStepInterval);
  prevButton->onClickAction.emplace([this] { OnPrev(); }, ButtonSE::OK, kStepInterval);
}

void LanguageSettingsView::SetOKOnly() {
  cancelButton->gameObject()->SetActive(false);
  // The one answer sits in the middle; Esc and gamepad B do not leave a choice that must be made.
  if (auto* rt = okButton->gameObject()->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = 0;
}

int LanguageSettingsView::GetLanguageIndex(platform::SystemLanguage lang) const {
  for (std::size_t i = 0; i < languageList.size(); ++i)
    if (languageList[i] == lang) return static_cast<int>(i);
  return -1;
}

std::string LanguageSettingsView::GetLanguage(int index) {
  const int count = static_cast<int>(languageList.size());
  if (count == 0) return {};
  if (index < 0)
    index = count - 1;
  else if (index >= count)
    index = 0;
  language = languageList[static_cast<std::size_t>(index)];
  return GetLanguageText(language);
}

std::string LanguageSettingsView::GetLanguageText(platform::SystemLanguage lang) {
  return Localize(lang == platform::SystemLanguage::Japanese ? "language_settings_japanese"
                                                             : "language_settings_english");
}

void LanguageSettingsView::ShowLanguage() {
  languageText->setText(GetLanguage(currentIndex));
}

void LanguageSettingsView::OnNext() {
  const int count = static_cast<int>(languageList.size());
  currentIndex = count > 0 ? (currentIndex + 1) % count : 0;
  ShowLanguage();
}

void LanguageSettingsView::OnPrev() {
  const int count = static_cast<int>(languageList.size());
  currentIndex = count > 0 ? (currentIndex - 1 + count) % count : 0;
  ShowLanguage();
}

void LanguageSettingsView::OnCancel() {
  if (onCancel_) onCancel_();
}

void LanguageSettingsView::OnOk() {
  Confirm();
}

void LanguageSettingsView::Confirm() {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  const std::string name = GetLanguageText(language);
  std::string message = Localize("language_confirm_desc");
  try {
    message = fmt::format(fmt::runtime(message), name);
  } catch (const fmt::format_error&) {
  }
  const platform::SystemLanguage chosen = language;
  engine::Ref<LanguageSettingsView> self(this);
  popup->Init(
      Localize("language_confirm_title"), message,
      [self, chosen] {
        GamePlayerPrefs::SetLanauge(chosen);
        // Everything already on screen speaks the new language at once, the menu bar too.
        UIText::RelocalizeAll();
        if (GameSceneManager* manager = GameSceneManager::Instance())
          if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateText();
        if (LanguageSettingsView* view = self.get())
          if (view->onOk_) view->onOk_();
      },
      nullptr);
}

}  // namespace game
