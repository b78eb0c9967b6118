#include "tests/integration/screens/course/CourseWorld.h"

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/GameSceneManager.h"
#include "game/core/IndicatorView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/CourseData.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseScene.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/SelectView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

namespace {
namespace fs = std::filesystem;

// An asset root that is a copy of the shipped one with some files replaced; an empty text leaves that
// file out. A copy, not links: the asset index names files by their real place.
fs::path OverlayAssets(const std::map<std::string, std::string>& files) {
  const fs::path root = MakeTempDir("course-assets");
  fs::copy(AssetDir(), root, fs::copy_options::recursive);
  for (const auto& [path, text] : files) {
    std::error_code ec;
    fs::remove(root / path, ec);
    if (!text.empty()) std::ofstream(root / path) << text;
  }
  return root;
}
}  // namespace

CourseWorld::CourseWorld() : CourseWorld(Options{}) {}

CourseWorld::CourseWorld(Options options) {
  profile_ = MakeTempDir("course");
  platform::PlayerPrefs::Open(profile_);
  if (!options.files.empty()) assets_ = OverlayAssets(options.files);
  engine::Resources::SetRoot(assets_.empty() ? AssetDir() : assets_);
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = options.windowed;
  config.width = options.width;
  config.height = options.height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
}

CourseWorld::~CourseWorld() {
  runtime_.reset();
  engine_.reset();
  platform::PlayerPrefs::Close();
  engine::Resources::SetRoot(AssetDir());
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
  if (!assets_.empty()) std::filesystem::remove_all(assets_, ec);
}

void CourseWorld::Boot() {
  runtime_->Boot([] {
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Course),
                                                    false);
  });
  WaitForCourseScene();
}

void CourseWorld::Frame(int count) {
  for (int i = 0; i < count; ++i) runtime_->Frame(kFrame);
}

bool CourseWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool CourseWorld::WaitForCourseScene(int maxFrames) {
  return RunUntil(
      [this] {
        // The manager names the new scene only once it is entered; a course scene still named while the
        // next one enters has lost its views already.
        game::GameSceneManager* manager = game::GameSceneManager::Instance();
        auto current = scene();
        return manager != nullptr && manager->ready() && current != nullptr && current->courseView;
      },
      maxFrames);
}

glm::vec2 CourseWorld::ToInput(glm::vec2 p) const {
  // The input layer counts y from the bottom of the window, the UI from the top.
  return {p.x, static_cast<float>(engine::UIRoot::Find()->screenSize().y) - p.y};
}

void CourseWorld::Tap(engine::GameObject* object) {
  engine::UIRoot::Find()->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  const glm::vec2 p = ToInput({r.x + r.w / 2, r.y + r.h / 2});
  engine::InputSystem& input = runtime_->input();
  input.Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
  Frame();
  input.Enqueue(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  Frame();
}

void CourseWorld::Flick(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 size(engine::UIRoot::Find()->screenSize());
  engine::InputSystem& input = runtime_->input();
  using Type = engine::InputEvent::Type;
  input.Enqueue(
      engine::InputEvent::Pointer(Type::PointerDown, engine::kMousePointerId, ToInput(from * size)));
  Frame();
  for (int step = 1; step <= 6; ++step) {
    const glm::vec2 at = from + (to - from) * (static_cast<float>(step) / 6.0f);
    input.Enqueue(
        engine::InputEvent::Pointer(Type::PointerMove, engine::kMousePointerId, ToInput(at * size)));
    Frame();
  }
  input.Enqueue(engine::InputEvent::Pointer(Type::PointerUp, engine::kMousePointerId, ToInput(to * size)));
  Frame();
}

std::shared_ptr<game::CourseScene> CourseWorld::scene() const {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager != nullptr ? std::dynamic_pointer_cast<game::CourseScene>(manager->currentScene) : nullptr;
}

game::CourseView* CourseWorld::view() const {
  auto s = scene();
  return s ? s->courseView.get() : nullptr;
}

game::SelectView* CourseWorld::select() const {
  auto s = scene();
  return s ? s->selectView.get() : nullptr;
}

game::IndicatorView* CourseWorld::indicator() const {
  auto s = scene();
  return s ? s->indicatorView.get() : nullptr;
}

int CourseWorld::shownCourseId() const {
  game::CourseView* v = view();
  if (v == nullptr || v->courseInfoPanel == nullptr || v->courseInfoPanel->courseData == nullptr) return -1;
  return v->courseInfoPanel->courseData->courseId;
}

}  // namespace mowrace::test
