#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"

namespace engine {
class Image;
class InputField;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// The name entry of the first start. The typed name is stored at once; a usable one is sent to the
// server, and `onFinish` gets the status code of that request in every case. A request that fails says
// why in a popup first (refused, no server, no answer in time), and the player goes on unregistered.
class RegisterView : public UIView, public IRegisterScreen {
 public:
  // Names are at most this many characters (code points): the name sits in the top bar, on ranking rows
  // and over the rival's mower in an online race, where twelve full-width characters still fit; the
  // server itself takes up to contract::limit::kMaxNameLength.
  static constexpr std::size_t MAX_NAME_LENGTH = 12;

  // What became of a registration request, for the message the player sees.
  enum class Failure { None, Refused, NoServer, TimedOut };

  engine::InputField* userNameInput = nullptr;
  CustomButton* okButton = nullptr;
  UIText* okButtonText = nullptr;
  UIText* title = nullptr;
  UIText* description = nullptr;
  UIText* errorText = nullptr;
  engine::Image* bg = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void(int status)> onFinish) override;
  void SetBgAlpha(float alpha) override;
  // Bound to the OK button.
  void EnterUserName();

  bool sending() const { return sending_; }

  // The code points of `text`, counted as UTF-8.
  static std::size_t NameLength(std::string_view text);
  // `text` without white space at either end, the Unicode spaces (U+3000 …) included.
  static std::string TrimName(std::string_view text);
  // A failed request: 0 with the whole time-out gone is no answer in time, 0 sooner is no server.
  static Failure Classify(std::int64_t status, std::chrono::milliseconds elapsed,
                          std::chrono::milliseconds timeout);

 protected:
  void Awake() override;

 private:
  void ShowError(const std::string& message);
  void Report(std::int64_t status, Failure failure);

  std::function<void(int status)> onFinish_;
  bool sending_ = false;
  bool listening_ = false;
};

}  // namespace game
