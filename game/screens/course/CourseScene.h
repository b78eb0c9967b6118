#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/BaseScene.h"

namespace game {

struct CourseData;
class BackgroundView;
class CourseView;
class GlobalMenuView;
class IndicatorView;
class SelectView;
class TickerView;

// The course selection: one course at a time on a card (picture, name, difficulty, best time, missions),
// arrows and flicks step round the carousel, page marks show where the player is, and the card starts a
// race or opens the course's ranking. The global menu only offers the way back to the garage.
class CourseScene : public BaseScene, public std::enable_shared_from_this<CourseScene> {
 public:
  enum class State { SelectCourse = 0 };

  engine::Ref<GlobalMenuView> globalMenuView;
  engine::Ref<TickerView> tickerView;
  engine::Ref<BackgroundView> bgView;
  engine::Ref<CourseView> courseView;
  engine::Ref<SelectView> selectView;
  engine::Ref<IndicatorView> indicatorView;
  State state = State::SelectCourse;

  CourseScene();

  void Setup(State state);

  // What the carousel offers, in order: every ordinary course of the course table. Player-made courses
  // would join this list as further entries.
  static std::vector<const CourseData*> CourseList();

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnExit() override;
  engine::Sequence OnAfterExit() override;

 private:
  // A button's action that runs `step` on this scene while it still exists.
  std::function<void()> Later(void (CourseScene::*step)());
  void GoGarage();
  void Initialize(State state);
  void InitForCourse(int courseId);
  void SetCourseList(int courseId);
  void OnNext();
  void OnPrev();
  void InitTickerMessageForCourse();
};

}  // namespace game
