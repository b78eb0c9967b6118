#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
class InputField;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// Turns a typed player id into a challenge of that player's run on the course.
class UserSearchView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::InputField* searchInput = nullptr;
  CustomButton* closeButton = nullptr;
  CustomButton* searchButton = nullptr;
  UIText* titleText = nullptr;
  UIText* closeButtonText = nullptr;
  UIText* searchButtonText = nullptr;
  int courseId = 0;
  std::function<void()> onClose;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(int courseId, std::function<void()> onClose);
  void OnBack();
  void OnSearch();

  // A typed id: ASCII digits with an optional sign that fit a 32-bit integer, nothing else.
  static std::optional<int> ParseUserId(std::string_view text);
  static void ShowNotFound(int userId);

 protected:
  void Awake() override;
};

}  // namespace game
