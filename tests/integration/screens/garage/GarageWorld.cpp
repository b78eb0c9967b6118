#include "tests/integration/screens/garage/GarageWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/BaseScene.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/server/CreateUser.h"
#include "game/services/AdsUtility.h"
#include "game/services/PlatformServices.h"
#include "platform/ads/AdClipView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

namespace {

// The home screen's model view as far as the dressing room needs it: a view that holds the mower.
class StandInModelView : public game::UIView {};

// The scene the screens open over; leaving it fades out before its views go, as leaving home does.
class StandInScene : public game::BaseScene {
 public:
  StandInScene() : BaseScene(game::SceneType::Course) {}
};

constexpr const char* kModelViewLayout =
    R"({"name": "modelView", "rect": {"stretch": true},
        "components": [{"type": "Canvas", "sortingOrder": 900}, {"type": "StandInModelView"}]})";

}  // namespace

GarageWorld::GarageWorld(const Options& options) {
  profile_ = MakeTempDir("garage");
  // The game's own assets, with the stand-in model view beside the real views.
  assets_ = MakeTempDir("garage-assets");
  std::filesystem::copy(AssetDir(), assets_, std::filesystem::copy_options::recursive);
  if (options.standInModelView)
    std::ofstream(assets_ / "UI" / "Views" / "modelView.json") << kModelViewLayout;
  ::setenv("MOWRACE_PROFILE_DIR", profile_.c_str(), 1);
  platform::PlayerPrefs::Open(profile_);
  game::GamePlayerPrefs::SetCoin(options.coins);
  engine::Resources::SetRoot(assets_);
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = options.windowed;
  config.embeddedServer = options.embeddedServer;
  config.width = options.width;
  config.height = options.height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
  game::UIViewManager::RegisterViewClass<StandInModelView>("StandInModelView");
  runtime_->Boot(
      [] { game::GameSceneManager::Instance()->ChangeScene(std::make_shared<StandInScene>(), false); });
  Frame(3);
  game::GamePlayerPrefs::SetCoin(options.coins);
  platform::ServiceSettings settings;
  settings.ads.enabled = options.adsAvailable;
  settings.ads.clipSeconds = kClipSeconds;
  game::PlatformServices::Install(game::PlatformServices::Local(profile_, settings));
  game::AdsUtility::Reset();
  game::AdsUtility::Init();
  Frame();
}

GarageWorld::~GarageWorld() {
  game::AdsUtility::Reset();
  runtime_.reset();
  engine_.reset();
  platform::PlayerPrefs::Close();
  ::unsetenv("MOWRACE_PROFILE_DIR");
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
  std::filesystem::remove_all(assets_, ec);
}

void GarageWorld::Frame(int count) {
  for (int i = 0; i < count; ++i) runtime_->Frame(kFrame);
}

void GarageWorld::FrameSeconds(float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += kFrame) runtime_->Frame(kFrame);
}

void GarageWorld::Tap(engine::GameObject* object) {
  TapAt(object, 0.5f, 0.5f);
}

void GarageWorld::TapAt(engine::GameObject* object, float fx, float fy) {
  ASSERT_NE(object, nullptr);
  engine::UIRoot* root = engine::UIRoot::Find();
  ASSERT_NE(root, nullptr);
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  // The input layer counts y from the bottom of the window, the UI from the top.
  const glm::vec2 p(r.x + r.w * fx, static_cast<float>(root->screenSize().y) - (r.y + r.h * fy));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  Frame();
}

void GarageWorld::Tap(engine::Component* component) {
  ASSERT_NE(component, nullptr);
  Tap(component->gameObject());
}

bool GarageWorld::Screenshot(const std::string& fileName) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return runtime_->Screenshot((std::filesystem::path(dir != nullptr ? dir : ".") / fileName).string());
}

game::UIView* GarageWorld::AddView(const char* viewName) {
  game::UIView* view = game::UIViewManager::Instance().AddView(viewName, true);
  Frame();
  return view;
}

bool GarageWorld::FramesUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

int GarageWorld::Register(const std::string& name) {
  std::optional<std::int64_t> code;
  game::CreateUser::Save(name, [&](std::int64_t c) { code = c; });
  FramesUntil([&] { return code.has_value(); });
  EXPECT_EQ(code, 200);
  return game::GamePlayerPrefs::GetUserId();
}

game::LawnMower* GarageWorld::OpenModelViewWithMower() {
  game::UIView* view = AddView("modelView");
  if (view == nullptr) return nullptr;
  engine::GameObject* mower = engine::Resources::Instantiate("Machines/LawnMower", view->gameObject());
  if (mower == nullptr) return nullptr;
  auto* lawnMower = mower->GetComponent<game::LawnMower>();
  if (lawnMower != nullptr)
    if (game::MowerRig* rig = game::MowerRig::Of(*lawnMower)) rig->CreateModel("");
  Frame();
  return lawnMower;
}

game::PopupView* GarageWorld::Popup() const {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("popupView"));
}

void GarageWorld::AnswerPopup(bool yes) {
  game::PopupView* popup = Popup();
  ASSERT_NE(popup, nullptr);
  Tap(yes ? popup->yesButton : popup->noButton);
  Frame();
}

void GarageWorld::WatchClip(bool toTheEnd) {
  auto* service = dynamic_cast<platform::LocalRewardedVideo*>(game::PlatformServices::Current().ads.get());
  ASSERT_NE(service, nullptr);
  platform::AdClipView* clip = service->clip();
  ASSERT_NE(clip, nullptr) << "no clip is showing";
  Frame();
  FrameSeconds(toTheEnd ? kClipSeconds + 0.3f : kClipSeconds * 0.3f);
  Tap(static_cast<engine::Component*>(clip->closeButton()));
  Frame(2);
}

void GarageWorld::Key(engine::KeyCode key) {
  runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
  runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
  Frame();
}

}  // namespace mowrace::test
