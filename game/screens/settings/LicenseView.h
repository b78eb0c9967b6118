#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/UIView.h"

namespace engine {
class RectTransform;
}

namespace game {

class CustomButton;
class UIText;

// "licenseView": the licences of the libraries and fonts the game ships with, read from
// "Data/Licenses" (made by scripts/gen-licenses.py from dist/third-party.list), in a scrolling list.
class LicenseView : public UIView {
 public:
  static constexpr const char* VIEW_NAME = "licenseView";
  static constexpr const char* LICENSES_ASSET = "Data/Licenses";

  struct Library {
    std::string name;
    std::string license;
    std::string copyright;
    std::string text;
  };

  engine::RectTransform* content = nullptr;
  UIText* entryTemplate = nullptr;
  CustomButton* okButton = nullptr;
  CustomButton* closeButton = nullptr;
  std::function<void()> onClose;
  std::vector<UIText*> entries;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose);
  void UpdateText();

  // The shipped list; empty when the asset is missing or malformed.
  static std::vector<Library> LoadLibraries();
  // One library's notice as the list shows it; the texts from outside are escaped.
  static std::string EntryText(const Library& library);

 protected:
  void Awake() override;
  // The notices are measured before they are drawn; a window scale that wraps one onto more lines
  // than measured grows its box once it is drawn, so no line is cut off the end of the list.
  void LateUpdate() override;

 private:
  void StackEntries();
};

}  // namespace game
