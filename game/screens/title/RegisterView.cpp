#include "game/screens/title/RegisterView.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/server/Communication.h"
#include "game/server/CreateUser.h"
#include "game/services/Utility.h"
#include "sim/contract/ServerContract.h"

namespace game {

namespace {

std::string LocalizeWith(std::string_view key, std::size_t value) {
  const std::string text = Localize(key);
  try {
    return fmt::format(fmt::runtime(text), value);
  } catch (const fmt::format_error&) {
    return text;
  }
}

const char* FailureTextKey(RegisterView::Failure failure) {
  switch (failure) {
    case RegisterView::Failure::Refused:
      return "register_error_refused";
    case RegisterView::Failure::NoServer:
      return "register_error_no_server";
    case RegisterView::Failure::TimedOut:
      return "register_error_timeout";
    case RegisterView::Failure::None:
      break;
  }
  return "";
}

// White space as a name's ends may hold it, including what a Japanese keyboard types: the
// ideographic space U+3000, the no-break spaces and the other Unicode spaces.
bool IsSpaceCodePoint(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point starting at `at` and its length in bytes; a broken sequence counts as one byte that
// is not a space.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > s.size()) return {0xFFFD, 1};
  char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) {
    const auto cont = static_cast<unsigned char>(s[at + i]);
    if ((cont & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (cont & 0x3F);
  }
  return {c, n};
}

}  // namespace

void RegisterView::Bind(engine::LayoutBinder& b) {
  bg = b.Require<engine::Image>("Bg", "Image");
  title = b.Require<UIText>("Panel/Title", "UIText");
  description = b.Require<UIText>("Panel/Description", "UIText");
  userNameInput = b.Require<engine::InputField>("Panel/NameInput", "InputField");
  errorText = b.Require<UIText>("Panel/Error", "UIText");
  okButton = b.Require<CustomButton>("Panel/OkButton", "CustomButton");
  okButtonText = b.Require<UIText>("Panel/OkButton/Label", "UIText");
}

void RegisterView::Awake() {
  SetSortOrder(UIViewSortOrder::REGISTER_LAYER);
}

void RegisterView::Init(std::function<void(int status)> onFinish) {
  userNameInput->gameObject()->SetActive(true);
  // Typing stops at the name's limit, so the field never holds more than fits on the plates; text
  // typed or pasted past it is cut there and the message says why.
  userNameInput->characterLimit = static_cast<int>(MAX_NAME_LENGTH);
  if (!listening_) {
    listening_ = true;
    userNameInput->onLimitReached.AddListener(
        [this] { ShowError(LocalizeWith("register_name_too_long", MAX_NAME_LENGTH)); });
    // A message about the name goes as soon as the name in the field is one that would be taken.
    userNameInput->onValueChanged.AddListener([this](const std::string& typed) {
      if (!sending_ && !TrimName(typed).empty()) errorText->gameObject()->SetActive(false);
    });
  }
  okButtonText->setText(Localize("ok_button"));
  title->setText(Localize("register_title"));
  description->setText(Localize("register_name"));
  errorText->setText(Localize("register_name_error"));
  errorText->gameObject()->SetActive(false);
  onFinish_ = std::move(onFinish);
  sending_ = false;
  okButton->interactable = true;
  okButton->onClickAction.emplace([this] { EnterUserName(); }, ButtonSE::OK, 1.0f);
}

void RegisterView::SetBgAlpha(float alpha) {
  bg->color.w = alpha;
}

std::size_t RegisterView::NameLength(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string RegisterView::TrimName(std::string_view text) {
  // Split into code points, then drop the spaces at both ends.
  std::vector<std::pair<std::size_t, std::size_t>> points;  // offset, length
  std::vector<bool> space;
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, n] = DecodeAt(text, at);
    points.emplace_back(at, n);
    space.push_back(IsSpaceCodePoint(c));
    at += n;
  }
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && space[first]) ++first;
  while (last > first && space[last - 1]) --last;
  if (first == last) return {};
  const std::size_t begin = points[first].first;
  const std::size_t end = points[last - 1].first + points[last - 1].second;
  return std::string(text.substr(begin, end - begin));
}

RegisterView::Failure RegisterView::Classify(std::int64_t status, std::chrono::milliseconds elapsed,
                                             std::chrono::milliseconds timeout) {
  if (status == 200) return Failure::None;
  if (status != 0) return Failure::Refused;
  // The channel gives up after its time-out; allow a frame or two of slack in when the reply is seen.
  return elapsed + std::chrono::milliseconds(50) >= timeout ? Failure::TimedOut : Failure::NoServer;
}

void RegisterView::ShowError(const std::string& message) {
  errorText->setText(message);
  errorText->gameObject()->SetActive(true);
}

void RegisterView::EnterUserName() {
  if (sending_) return;
  const std::string typed = userNameInput->text();
  // Kept as typed, even when it cannot be sent, so the next try starts from it.
  GamePlayerPrefs::SetUserName(typed);
  const std::string name = TrimName(typed);
  if (Utility::IsNullOrWhiteSpace(typed) || name.empty()) {
    ShowError(Localize("register_name_error"));
    return;
  }
  if (NameLength(name) > MAX_NAME_LENGTH) {
    ShowError(LocalizeWith("register_name_too_long", MAX_NAME_LENGTH));
    return;
  }
  errorText->gameObject()->SetActive(false);
  sending_ = true;
  okButton->interactable = false;
  userNameInput->interactable = false;

  const auto started = std::chrono::steady_clock::now();
  const Communication* channel = Communication::Instance();
  const std::chrono::milliseconds timeout =
      channel != nullptr ? channel->timeout() : std::chrono::milliseconds::max();
  engine::Ref<RegisterView> self(this);
  CreateUser::Save(name, [self, started, timeout](std::int64_t code) {
    RegisterView* view = self.get();
    if (view == nullptr) return;  // the scene changed under the request; nobody is waiting any more
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    view->Report(code, Classify(code, elapsed, timeout));
  });
}

void RegisterView::Report(std::int64_t status, Failure failure) {
  auto finish = [onFinish = onFinish_, status] {
    if (onFinish) onFinish(static_cast<int>(status));
  };
  if (failure == Failure::None) {
    finish();
    return;
  }
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) {
    finish();
    return;
  }
  popup->Init(Localize("register_error_title"), Localize(FailureTextKey(failure)), finish, nullptr);
  popup->SetOk();
}

}  // namespace game
