#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "platform/prefs/DeviceLanguage.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CustomButton;
class UIText;

// The language choice: the offered languages are stepped through with next and previous (wrapping at
// both ends); OK asks for confirmation in the popup, and yes stores the language and runs `onOk`.
// Cancel runs `onCancel`; the first start hides it (SetOKOnly), so a language must be chosen.
class LanguageSettingsView : public UIView, public ILanguageScreen {
 public:
  // One above the menu it is opened from.
  static constexpr int SORT_ORDER = 8021;

  engine::CanvasGroup* canvasGroup = nullptr;
  CustomButton* nextButton = nullptr;
  CustomButton* prevButton = nullptr;
  CustomButton* okButton = nullptr;
  CustomButton* cancelButton = nullptr;
  UIText* languageText = nullptr;
  UIText* languageDescriptionText = nullptr;
  UIText* languageTitleText = nullptr;
  UIText* okButtonText = nullptr;
  UIText* cancelButtonText = nullptr;

  // The languages offered, in this order.
  std::vector<platform::SystemLanguage> languageList;
  int currentIndex = 0;
  platform::SystemLanguage language = platform::SystemLanguage::English;

  void Bind(engine::LayoutBinder& binder) override;
  // `lang` names a language as DeviceLanguage::Name does ("Japanese", "English") or by its code
  // ("22", "10"); anything else opens on English.
  void Init(const std::string& lang, std::function<void()> onOk, std::function<void()> onCancel) override;
  void SetOKOnly() override;

  void OnNext();
  void OnPrev();
  void OnOk();
  void OnCancel();

  // The index of `language` in languageList, or -1.
  int GetLanguageIndex(platform::SystemLanguage language) const;
  // Sets `language` to the entry at `index` (below 0: the last, at or past the end: the first) and
  // returns its display name.
  std::string GetLanguage(int index);
  static std::string GetLanguageText(platform::SystemLanguage language);
  // "Japanese", "ja", "22" … → the language; nothing for a language the game does not offer.
  static std::optional<platform::SystemLanguage> ParseLanguage(std::string_view name);

 protected:
  void Awake() override;

 private:
  void Confirm();
  void ShowLanguage();
  std::function<void()> onOk_;
  std::function<void()> onCancel_;
};

}  // namespace game
