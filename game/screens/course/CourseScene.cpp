#include "game/screens/course/CourseScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/IndicatorView.h"
#include "game/core/SceneFactory.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/CourseData.h"
#include "game/race/PlayerCourses.h"
#include "game/screens/course/CourseSwipe.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/SelectView.h"
#include "game/services/Utility.h"

namespace game {

namespace {
constexpr const char* kBackground = "Image/garage";
// Shown when the garage picture is missing: the meadow green of the screens.
constexpr glm::vec4 kPlainBackground{0.42f, 0.70f, 0.31f, 1.0f};
}  // namespace

CourseScene::CourseScene() : BaseScene(SceneType::Course) {}

void CourseScene::Setup(State s) {
  state = s;
}

std::function<void()> CourseScene::Later(void (CourseScene::*step)()) {
  std::weak_ptr<CourseScene> self = weak_from_this();
  return [self, step] {
    if (auto scene = self.lock()) (scene.get()->*step)();
  };
}

std::vector<const CourseData*> CourseScene::CourseList() {
  // The shipped courses, then the player's own from the track editor that can be raced.
  std::vector<const CourseData*> list = Utility::GetCourseDataAllList();
  for (const CourseData* own : PlayerCourses::Records()) list.push_back(own);
  return list;
}

engine::Sequence CourseScene::OnBeforeEnter() {
  // Events waiting for the garage (a received link) also run on the course list.
  GameEventManager::Instance().Execute(GameEventSceneType::Home);
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager != nullptr) {
    tickerView = manager->tickerView();
    if (TickerView* ticker = tickerView.get()) {
      ticker->Show();
      if (ticker->ticker != nullptr) {
        ticker->ticker->Cancel();
        ticker->ticker->Clear();
      }
    }
  }
  Utility::SetHomeCamera(engine::Camera::main());
  if (manager != nullptr) {
    globalMenuView = manager->globalMenuView();
    if (GlobalMenuView* menu = globalMenuView.get()) {
      menu->Show();
      menu->UpdateCoin();
      menu->SetCourseMode(Later(&CourseScene::GoGarage));
    }
  }

  UIViewManager& views = UIViewManager::Instance();
  bgView = views.AddView<BackgroundView>(UIViewName::backgroundView, true);
  if (BackgroundView* bg = bgView.get()) {
    engine::SpritePtr picture = engine::Resources::Load<engine::Sprite>(kBackground);
    bg->Init(picture);
    if (!picture && bg->bg != nullptr) bg->bg->color = kPlainBackground;
  }
  courseView = views.AddView<CourseView>(UIViewName::courseView, true);
  selectView = views.AddView<SelectView>(UIViewName::selectView, true);
  indicatorView = views.AddView<IndicatorView>(UIViewName::indicatorView, true);
  if (CourseView* view = courseView.get()) view->Hide();
  if (SelectView* view = selectView.get()) view->Hide();
  if (IndicatorView* view = indicatorView.get()) view->Hide();

  if (SoundManager* sound = SoundManager::Instance()) sound->BGM().Play(BGM::BGM_01, 1.0f, true);
  Initialize(state);
  co_return;
}

void CourseScene::Initialize(State s) {
  const int courseId = Utility::courseData != nullptr ? Utility::courseData->courseId : 0;
  switch (s) {
    case State::SelectCourse:
      InitForCourse(courseId);
      break;
  }
}

void CourseScene::InitForCourse(int courseId) {
  if (CourseView* view = courseView.get()) view->Show();
  if (GlobalMenuView* menu = globalMenuView.get()) menu->SetCourseMode(Later(&CourseScene::GoGarage));
  SetCourseList(courseId);
  InitTickerMessageForCourse();
}

void CourseScene::SetCourseList(int courseId) {
  CourseView* view = courseView.get();
  if (view == nullptr) return;
  std::vector<const CourseData*> list = CourseList();
  int start = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->courseId == courseId) {
      start = static_cast<int>(i);
      break;
    }
  const int count = static_cast<int>(list.size());
  view->courseDataList = std::move(list);
  view->currentIndex = 0;
  view->SetInfo(0);
  view->Setup(courseId);

  if (view->swipe != nullptr)
    view->swipe->onSwipe = [next = Later(&CourseScene::OnNext), prev = Later(&CourseScene::OnPrev)](
                               int direction) { direction > 0 ? next() : prev(); };
  if (SelectView* select = selectView.get(); select != nullptr && count > 1) {
    select->Show();
    select->Init(Later(&CourseScene::OnNext), Later(&CourseScene::OnPrev));
  }
  if (IndicatorView* indicator = indicatorView.get()) {
    indicator->Show();
    indicator->Init(count);
    indicator->SetCurrentIndex(start);
  }
}

void CourseScene::OnNext() {
  CourseView* view = courseView.get();
  // One course has nowhere to go; a flick then does nothing.
  if (view == nullptr || view->courseDataList.size() < 2) return;
  view->currentIndex = view->GetIndex(view->currentIndex + 1);
  view->SetInfo(view->currentIndex, 1);
  if (IndicatorView* indicator = indicatorView.get()) indicator->Next();
}

void CourseScene::OnPrev() {
  CourseView* view = courseView.get();
  if (view == nullptr || view->courseDataList.size() < 2) return;
  view->currentIndex = view->GetIndex(view->currentIndex - 1);
  view->SetInfo(view->currentIndex, -1);
  if (IndicatorView* indicator = indicatorView.get()) indicator->Prev();
}

void CourseScene::InitTickerMessageForCourse() {
  TickerView* view = tickerView.get();
  if (view == nullptr || view->ticker == nullptr) return;
  Ticker& ticker = *view->ticker;
  ticker.Clear();
  for (const char* key : {"course_ticker_0001", "course_ticker_0002", "course_ticker_0003",
                          "course_ticker_0004", "common_ticker_0002", "common_ticker_0003"})
    ticker.Add(Localize(key));
  ticker.Shuffle();
}

void CourseScene::GoGarage() {
  std::shared_ptr<BaseScene> home = SceneFactory::Create(SceneType::Home);
  if (home == nullptr) {
    engine::Debug::LogError("the garage is not part of this build; staying on the course list");
    return;
  }
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(home, false);
}

engine::Sequence CourseScene::OnEnter() {
  engine::Sequence base = BaseScene::OnEnter();
  co_await base;
}

engine::Sequence CourseScene::OnExit() {
  GameEventManager::Instance().Execute(GameEventSceneType::Home);
  co_return;
}

engine::Sequence CourseScene::OnAfterExit() {
  UIViewManager& views = UIViewManager::Instance();
  views.RemoveView(indicatorView.get());
  // The menu lives on for the next scene; this only lets go of it.
  views.RemoveView(globalMenuView.get());
  views.RemoveView(selectView.get());
  views.RemoveView(courseView.get());
  co_return;
}

}  // namespace game
