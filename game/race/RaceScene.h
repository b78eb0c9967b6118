#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/BaseScene.h"
#include "game/race/RaceData.h"

namespace game {

class GlobalMenuView;
class LawnMower;
class Main;
class RacePauseView;
class RaceResultPerformanceView;
class RaceView;
class ReplayMower;
class WipeView;

// One race as a scene of the game: loads the course next to the base scene, creates the mower and the
// ghost, builds the race screen, hands everything to the course's race controller, counts down once
// the course is ready, offers pause, retry and exit, and unloads the course again on the way out.
class RaceScene : public BaseScene, public std::enable_shared_from_this<RaceScene> {
 public:
  // Leaving goes back to the course list (home after a one-way course) through the scene factory;
  // with neither registered (a build that only races), the race calls `onLeave` instead.
  static std::function<void()> onLeave;
  // The text key of a notice for the room's lobby after an online race that ended without its result
  // (the connection went); the lobby shows it once and clears it.
  static std::string onlineNotice;

  RaceData raceData;
  engine::Ref<RaceView> raceView;
  engine::Ref<RaceResultPerformanceView> raceResultPerformanceView;
  engine::Ref<RacePauseView> pauseView;
  engine::Ref<GlobalMenuView> globalMenuView;
  engine::Ref<WipeView> wipeView;
  engine::Ref<Main> main;
  bool isFinishSetup = false;
  // The course could not be loaded or put together; the scene says so and goes nowhere.
  bool loadFailed = false;
  engine::Ref<LawnMower> lawnMower;
  engine::Ref<ReplayMower> replayMower;

  // Online: how long the race waits for the host's start once it is set up, before it gives up and
  // goes back to the lobby.
  static constexpr float VS_START_WAIT = 15.0f;

  RaceScene();

  void Setup(RaceData raceData);
  void StartCountDown(double startTime);
  void Pause();
  void Resume();
  void Exit();
  void Retry();
  // Leaves `race` for the scene it came from: the room's lobby (online), home (one-way course) or the
  // course list, falling back to the nearest registered one and then to `onLeave`. False when it could
  // only call `onLeave`.
  static bool GoBack(const RaceData& race);

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnExit() override;
  engine::Sequence OnAfterExit() override;

 private:
  // Online: the own connection went; back to the lobby, which says so.
  void OnConnectLost();
  void LeaveOnline(const char* noticeKey);

  int startTimeToken_ = 0;
  int connectFailToken_ = 0;
  bool vsStartPending_ = false;
  double vsStartTime_ = 0.0;
  bool leaving_ = false;
};

}  // namespace game
