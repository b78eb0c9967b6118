#include "game/screens/title/TitleScene.h"

#include <cstdio>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/events/LanguageEvent.h"
#include "game/events/RegisterEvent.h"
#include "game/events/Tutorial0010.h"
#include "game/events/Tutorial0020.h"
#include "game/events/TutorialTips0001Event.h"
#include "game/screens/title/TitleScreens.h"
#include "game/screens/title/TitleView.h"
#include "game/services/Utility.h"

namespace game {

namespace {

TutorialProgress Progress() {
  data::Player* player = GameDataManager::Instance().player();
  return player ? player->tutorial().progress() : TutorialProgress::None;
}

// Prologue or later: the first start's popups are behind the player.
bool PastPrologue() {
  return static_cast<int>(Progress()) > 1000099;
}

}  // namespace

TitleScene::TitleScene() : BaseScene(SceneType::Title) {}

engine::Sequence TitleScene::OnBeforeEnter() {
  GameEventManager::Instance().Execute(GameEventSceneType::Title);
  Utility::SetHomeCamera(engine::Camera::main());
  if (SoundManager* sound = SoundManager::Instance()) sound->BGM().Play(BGM::BGM_01, 1.0f, true);

  UIViewManager& views = UIViewManager::Instance();
  titleView = views.AddView<TitleView>(UIViewName::titleView, true);
  if (TitleView* view = titleView.get()) view->Init();
  backgroundView = views.AddView<BackgroundView>(UIViewName::backgroundView, true);
  if (BackgroundView* bg = backgroundView.get())
    bg->Init(engine::Resources::Load<engine::Sprite>(TitlePicturePaths::BACKGROUND));

  if (PastPrologue()) {
    co_await engine::Wait(TITLE_HOLD);
    co_return;
  }
  // The first start: the title fades back and stays faintly behind the screens that follow.
  float t = 1.0f;
  while (true) {
    TitleView* view = titleView.get();
    if (t <= FADED_ALPHA) {
      if (view != nullptr && view->canvasGroup != nullptr) view->canvasGroup->alpha = FADED_ALPHA;
      break;
    }
    if (view != nullptr && view->canvasGroup != nullptr) view->canvasGroup->alpha = t;
    t -= engine::Time::deltaTime() * FADE_SPEED;
    co_await engine::NextFrame();
  }
  co_await engine::Wait(TITLE_HOLD);
}

engine::Sequence TitleScene::OnEnter() {
  engine::Sequence setup = Setup([] {
    std::shared_ptr<BaseScene> home = SceneFactory::Create(SceneType::Home);
    if (!home) {
      std::fprintf(stderr, "mowrace: there is no home scene in this build; staying on the title\n");
      return;
    }
    if (GameSceneManager* manager = GameSceneManager::Instance())
      manager->ChangeScene(std::move(home), false);
  });
  co_await setup;
}

engine::Sequence TitleScene::Setup(std::function<void()> onFinish) {
  // Older layouts of the store: drop what this version reads differently, fill in what it needs, and
  // stamp the store with this version.
  static_assert(VERSION == GamePlayerPrefs::STORE_VERSION);
  GamePlayerPrefs::Housekeeping();

  // Shared with the completion actions, which may run after this sequence has gone.
  auto done = std::make_shared<bool>(GamePlayerPrefs::GetUserId() != 0);
  if (!*done) {
    GameEventManager& queue = GameEventManager::Instance();
    queue.Add(std::make_shared<LanguageEvent>(GameEventSceneType::Title));
    queue.Add(std::make_shared<Tutorial0010>(GameEventSceneType::Title));
    queue.Add(std::make_shared<RegisterEvent>(GameEventSceneType::Title, [done] { *done = true; }));
    queue.Add(std::make_shared<TutorialTips0001Event>(GameEventSceneType::Home));
  }
  auto registered = engine::WaitUntil([done] { return *done; });
  co_await registered;

  if (!PastPrologue()) {
    // Registered before, but never through the tutorial: the first introduction first.
    *done = false;
    GameEventManager::Instance().Add(
        std::make_shared<Tutorial0020>(GameEventSceneType::Title, [done] { *done = true; }));
    auto introduced = engine::WaitUntil([done] { return *done; });
    co_await introduced;
  }

  if (auto* menu =
          dynamic_cast<GlobalMenuView*>(UIViewManager::Instance().GetView(UIViewName::globalMenuView)))
    menu->UpdateName();
  if (onFinish) onFinish();
}

engine::Sequence TitleScene::OnExit() {
  GameEventManager::Instance().Execute(GameEventSceneType::None);
  co_return;
}

engine::Sequence TitleScene::OnAfterExit() {
  UIViewManager& views = UIViewManager::Instance();
  if (BackgroundView* bg = backgroundView.get()) views.RemoveView(bg);
  if (TitleView* view = titleView.get()) views.RemoveView(view);
  co_return;
}

}  // namespace game
