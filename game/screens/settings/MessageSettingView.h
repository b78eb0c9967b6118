#pragma once

#include <functional>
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

// "messageSettingView": the three race messages other players see before the start, at the start and
// at the goal. Each save costs MESSAGE_SETTINGS_COST coins (a watched video when they are short) and
// posts the messages to the game server.
class MessageSettingView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::InputField* beforeStartMessageInput = nullptr;
  engine::InputField* startMessageInput = nullptr;
  engine::InputField* goalMessageInput = nullptr;
  CustomButton* revertBeforeStartMessageButton = nullptr;
  CustomButton* revertStartMessageButton = nullptr;
  CustomButton* revertGoalMessageButton = nullptr;
  CustomButton* closeButton = nullptr;
  CustomButton* saveButton = nullptr;
  UIText* coinValueText = nullptr;
  std::function<void()> onClose;
  int userId = 0;
  std::string userName;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose);

  // What a message may hold: at most the server's length in code points, no control characters, and
  // whole UTF-8 only (a broken sequence is dropped).
  static std::string CleanMessage(std::string_view typed);

 protected:
  void Awake() override;

 private:
  void OnSave();
  void Save(int cost);
  void TellSaved(int cost);
  void OnBack();
  void RevertBeforeStartMessage();
  void RevertStartMessage();
  void RevertGoalMessage();
};

}  // namespace game
