#include "tests/integration/services/ServicesWorld.h"

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/services/AdsUtility.h"
#include "game/services/AuthUtility.h"
#include "game/services/ReviewManager.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

ServicesWorld::ServicesWorld(const platform::ServiceSettings& settings) {
  profile = MakeTempDir("services");
  platform::PlayerPrefs::Open(profile);
  engine::Resources::SetRoot(AssetDir());
  input.AttachTo(engine);
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  root = rootObject->AddComponent<engine::UIRoot>();
  // The size is set by hand because no window supplies one; layout and the tap positions depend on
  // it.
  root->SetScreenSize({1920, 1080});
  root->SetRenderer(&renderer);
  rootObject->AddComponent<engine::EventSystem>();
  game::UIViewManager::ResetInstance();
  game::UIViewManager::Instance();
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  // The services get the same opener and clipboard objects that the world holds, so tests can
  // inspect what was sent to them.
  game::PlatformServices::Install(game::PlatformServices::Local(profile, settings, opener, clipboard));
}

ServicesWorld::~ServicesWorld() {
  game::AdsUtility::Reset();
  game::AuthUtility::Reset();
  game::ReviewManager::ResetInstance();
  game::PlatformServices::Reset();
  game::UIViewManager::ResetInstance();
  game::DataManager::ResetInstance();
  engine::UIRenderer::SetCurrent(nullptr);
  platform::PlayerPrefs::Close();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(profile, ec);
}

void ServicesWorld::Frame(int count) {
  for (int i = 0; i < count; ++i) engine.Frame(kDt);
}

void ServicesWorld::FrameSeconds(float seconds) {
  // The small tolerance keeps rounding in the summed steps from adding a frame: 0.05 s gives 3
  // frames, not 4.
  for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
}

void ServicesWorld::Tap(engine::GameObject* object, int times) {
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  // The input layer counts y from the bottom of the window, the UI from the top.
  glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
  for (int i = 0; i < times; ++i) {
    input.Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
    input.Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  }
  Frame();
}

std::vector<std::string> ServicesWorld::AnalyticsLines() const {
  std::vector<std::string> lines;
  // If no analytics file exists, the first read fails and the result is empty, which tests use to
  // show that nothing was sent.
  std::ifstream in(profile / platform::JsonLinesAnalytics::kFileName);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ServicesWorld::Key(engine::KeyCode key) {
  input.Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
  input.Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
  Frame();
}

}  // namespace mowrace::test
