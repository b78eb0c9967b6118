#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NullUIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/services/PlatformServices.h"
#include "platform/share/Clipboard.h"
#include "platform/share/UrlOpener.h"

namespace engine {
class GameObject;
}

namespace mowrace::test {

// Records what would have gone to the browser.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class FakeClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> text;
  bool SetText(const std::string& t) override {
    text = t;
    return true;
  }
  std::optional<std::string> GetText() override { return text; }
};

// A headless game as far as the platform services need it: the engine with "RootUI" (UI root, event
// system, null renderer), the input queue the tests put pointer events into, the game's data loaded, a
// fresh player profile, and the local platform services of that profile with a fake browser and
// clipboard.
struct ServicesWorld {
  static constexpr float kDt = 1.0f / 60.0f;

  std::filesystem::path profile;
  engine::Engine engine;
  engine::InputSystem input;
  engine::NullUIRenderer renderer;
  engine::UIRoot* root = nullptr;
  std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();

  explicit ServicesWorld(const platform::ServiceSettings& settings = {});
  ~ServicesWorld();

  void Frame(int count = 1);
  void FrameSeconds(float seconds);
  // A tap (down and up over one frame) at the centre of `object` as laid out now; `times` taps in that
  // one frame make a double click.
  void Tap(engine::GameObject* object, int times = 1);
  // A key pressed and let go on the keyboard, then one frame.
  void Key(engine::KeyCode key);
  // Past the buttons' one-second lock that starts with the program.
  void SettleButtons() { FrameSeconds(1.1f); }

  std::vector<std::string> AnalyticsLines() const;
};

}  // namespace mowrace::test
