#include "tests/integration/screens/result/ResultWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/BaseScene.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/race/Main.h"
#include "game/race/RaceData.h"
#include "game/screens/result/ResultView.h"
#include "game/services/AdsUtility.h"
#include "game/services/PlatformServices.h"
#include "game/services/ReviewManager.h"
#include "platform/ads/AdClipView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

namespace {

// Stands in for the race scene under the result: a scene of the race kind that announces itself to
// the event queue, as the race does on entry.
class RaceKindScene : public game::BaseScene {
 public:
  RaceKindScene() : BaseScene(game::SceneType::Race) {}
  engine::Sequence OnEnter() override {
    game::GameEventManager::Instance().Execute(game::GameEventSceneType::Race);
    return engine::Sequence::Done();
  }
};

}  // namespace

platform::ServiceSettings ResultWorld::Ads(bool on) {
  platform::ServiceSettings s;
  s.ads.enabled = on;
  s.ads.clipSeconds = 5.0f;
  return s;
}

ResultWorld::ResultWorld(const platform::ServiceSettings& settings, bool windowed,
                         std::filesystem::path profile, int width, int height)
    : profile_(std::move(profile)), ownProfile_(profile_.empty()) {
  if (ownProfile_) profile_ = MakeTempDir("result");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = windowed;
  config.width = width;
  config.height = height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
  game::PlatformServices::Install(game::PlatformServices::Local(profile_, settings, opener, clipboard));
  game::ReviewManager::ResetInstance();
  runtime_->Boot(
      [] { game::GameSceneManager::Instance()->ChangeScene(std::make_shared<RaceKindScene>(), false); });
  RunUntil(
      [] {
        game::GameSceneManager* manager = game::GameSceneManager::Instance();
        return manager != nullptr && manager->currentScene != nullptr && manager->ready();
      },
      5.0f);
}

ResultWorld::~ResultWorld() {
  runtime_.reset();
  engine_.reset();
  game::AdsUtility::Reset();
  game::ReviewManager::ResetInstance();
  platform::PlayerPrefs::Close();
  std::error_code ec;
  if (ownProfile_) std::filesystem::remove_all(profile_, ec);
}

const game::CourseData& ResultWorld::Course(int courseId) {
  return *game::DataManager::Instance().courseDataTable.GetByCourseId(courseId);
}

void ResultWorld::StoreRace(int courseId, float seconds) {
  game::RaceData race;
  race.courseData = &Course(courseId);
  race.trackSceneName = race.courseData->sceneName;
  game::Main::StoreRecord(race, game::CourseData::TrackName(courseId), seconds);
}

game::ResultView* ResultWorld::OpenResult(const game::CourseData& course, std::function<void()> onClose) {
  auto* view = game::UIViewManager::Instance().AddView<game::ResultView>(game::UIViewName::resultView, true);
  if (view != nullptr) view->Init(0, course, std::move(onClose));
  return view;
}

void ResultWorld::Frame(int count) {
  for (int i = 0; i < count; ++i) runtime_->Frame(kDt);
}

void ResultWorld::FrameSeconds(float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += kDt) Frame();
}

bool ResultWorld::RunUntil(const std::function<bool()>& done, float seconds) {
  for (float t = 0; t < seconds; t += kDt) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void ResultWorld::Tap(engine::GameObject* object) {
  engine::UIRoot* root = engine::UIRoot::Find();
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  // The input layer counts y from the bottom of the window, the UI from the top.
  glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  Frame();
}

game::PopupView* ResultWorld::Popup() const {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView(game::UIViewName::popupView));
}

engine::GameObject* ResultWorld::AdCloseButton() const {
  auto* ads = dynamic_cast<platform::LocalRewardedVideo*>(game::PlatformServices::Current().ads.get());
  if (ads == nullptr || ads->clip() == nullptr) return nullptr;
  return ads->clip()->closeButton()->gameObject();
}

}  // namespace mowrace::test
