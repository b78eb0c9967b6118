#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/race/InputRecorder.h"
#include "game/race/RaceData.h"
#include "sim/course/GameType.h"
#include "sim/replay/ReplayData.h"

namespace game {

class LawnMower;
class Point;
class RaceResultPerformanceView;
class RaceView;
class ReplayMower;
class Stage;
class UIText;

// Runs one race on its course, from the loaded course to the screen that follows: set-up of the mower,
// the grid and the ghost, the count-down, lap and total clocks, score and time left, the end of the
// race with its banner, the local save and upload, the iris wipe, and the follow-up screen. It is the
// component of the course scene's root object "Main"; the race assembler wires the mower, the ghost
// and the screens into it and the race scene calls `Init`.
class Main : public engine::Component {
 public:
  using GameType = ::game::GameType;
  enum class RaceState : int { WaitForStart = 0, Driving = 1, Goal = 2 };

  engine::Ref<RaceView> raceView;
  engine::Ref<RaceResultPerformanceView> raceResultPerformanceView;
  engine::Ref<Stage> stage;
  engine::Ref<Point> point;
  GameType gameType = GameType::TimeAttack;
  engine::Ref<LawnMower> mower;
  RaceData raceData;
  std::array<float, 3> lapRecords{0.0f, 0.0f, 0.0f};
  float time = 0.0f;
  float totalTime = 0.0f;
  int frameCount = 0;
  int score = 0;
  int scoreMax = 0;
  bool playing = false;
  glm::vec3 startPos{0.0f};
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool finishInputName = false;
  std::string trackName;
  bool ready = false;
  RaceState raceState = RaceState::WaitForStart;
  engine::Ref<ReplayMower> replayMower;
  std::function<void()> onFinishSetup;
  float prev = 0.0f;
  // Whether the race keeps its result (best time, missions, upload, the result screen). A course check
  // by the autopilot drives the same race and keeps nothing.
  bool keepRecords = true;

  // The player's mower: the race listens to the grass it cuts.
  void SetMower(LawnMower* lawnMower);
  void SetReplayMover(ReplayMower* ghost);
  void Init(const RaceData& raceData, std::function<void()> onFinishSetup);
  void StartCountDown(bool isVs, double vsStartTime);
  // Online: the result of this race, 0 when this player won. Only the first result counts.
  void SetResult(int result);
  // Online: how long a finished player waits for the opponent's finish before its own time alone
  // decides (an opponent that never finishes holds nobody).
  static constexpr float VS_RESULT_WAIT = 30.0f;
  // Online: a ranking of the finishes known so far. It decides once both finishes are in, so both
  // players rank the same two times and agree on the winner.
  void OnRankKnown(int rank);
  // Online: the opponent left the room. Before its finish that is a win here, once the start was fixed.
  void OnOpponentLeft();
  // Online: the start moment on the room's shared clock, once it arrived.
  bool vsStartKnown() const { return vsStartKnown_; }
  double vsStartTime() const { return vsStartTime_; }
  // Online: the result shown (-1 before), and the frame time at which the mower was released.
  int vsResult() const { return vsResult_; }
  // The start signal: the clocks run and the mower is released ("Go!").
  void StartRace();
  // One more grass patch cut by the player's mower.
  void AddScore();
  // Lap `lap` (0-based) is complete: its time is the running lap clock, which starts again.
  void OnPass(int lap);
  void Save(float record);
  // The local part of a finished time attack's save: this run's time, a new best, the cleared missions
  // and the reward owed to the result screen, all reaching the store together. `track` is the
  // four-digit track name. The coins owed.
  static int StoreRecord(const RaceData& race, const std::string& track, float record);
  // The sum of the lap times: a race's result, which is not the same as the running total clock.
  float LapTotal() const;
  bool IsGhostRace() const;

  // Where the race has got to, for the scene and for tests.
  bool setupFinished() const { return setupFinished_; }
  bool countDownRunning() const { return countDown_.running(); }
  bool endStarted() const { return endStarted_; }
  int endCount() const { return endCount_; }
  bool endFinished() const { return endFinished_; }
  const std::optional<std::vector<ReplayData>>& ghostRun() const { return ghostList_; }
  // Whose downloaded run the ghost is (empty before one arrived).
  const std::string& ghostName() const { return ghostName_; }
  // The replay text the last `Save` sent with its record (empty when the race recorded nothing).
  const std::string& savedReplay() const { return savedReplay_; }
  // The inputs of this race's steps, as they go up with its record.
  const InputRecorder& inputRecorder() const { return inputRecorder_; }
  // The race steps that could not be taken because a screen is not in this build (the result screen,
  // the ranking screen), in the order they were asked for.
  const std::vector<std::string>& missingViews() const { return missingViews_; }

  // A frame's desktop pause keys (M, Escape, the gamepad's Start) go through the race screen's pause.
  static bool PauseKeyPressed();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void InitTimeAttack();
  void InitCutAll();
  void SetupMower();
  void UpdateTimeAttack();
  void UpdateCutAll();
  void UpdateSpeed();
  void ResetTexts(bool showTime);
  void SetTime();
  void ShowAnnouncement(const std::string& text);
  void ShowLoading(const std::string& text, float fontSize);
  void HideLoading();
  void SetInteractive(bool interactive);
  void HideResultAndStart();
  void PlaceAtStart(engine::Component* mowerLike);
  void RequestGhost();
  void BeginEnd();
  engine::Sequence StartStage();
  engine::Sequence CountDown();
  engine::Sequence StartVSCountDown(double startTime);
  void UnsubscribeOnline();
  engine::Sequence EndStage();
  engine::Sequence EndStageCutAll();
  engine::Sequence EndStageTimeAttack();
  engine::Sequence OpenFollowUp();
  void StepAnnouncement(float dt);

  int grassCutToken_ = 0;
  engine::Ref<LawnMower> listenedMower_;
  bool ghostLoaded_ = false;
  float announceTime_ = -1.0f;
  std::optional<std::vector<ReplayData>> ghostList_;
  std::string ghostName_;
  bool setupFinished_ = false;
  bool endStarted_ = false;
  int endCount_ = 0;
  bool endFinished_ = false;
  int shownScore_ = -1;
  int shownBoostCount_ = -1;
  engine::SequenceHandle countDown_;
  std::vector<std::string> missingViews_;
  std::string savedReplay_;
  InputRecorder inputRecorder_;
  // The coins the last Save recorded as owed to the result screen.
  int owedReward_ = 0;
  int resultToken_ = 0;
  int playerLeftToken_ = 0;
  bool vsStartKnown_ = false;
  double vsStartTime_ = 0.0;
  int vsResult_ = -1;
  int pendingRank_ = -1;
  bool OpponentRecorded() const;
};

}  // namespace game
