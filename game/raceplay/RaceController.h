#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/raceplay/RaceData.h"
#include "game/replay/ReplayData.h"

namespace game {

class LawnMower;
class Main;
class RaceResultPerformanceView;
class RaceView;
class ReplayMower;
class UIText;

// Runs one race on top of the course's `Main`: set-up of the mower, the grid and the ghost, the
// count-down, the clocks on the race screen, the end of the race with its banner, local save, upload
// and iris wipe, and the screens that follow. `Main` keeps the race state the field and the mower write
// (score, lap records, clocks, playing); this component sits next to it on the course's "Main" object.
class RaceController : public engine::Component {
 public:
  engine::Ref<RaceView> raceView;
  engine::Ref<RaceResultPerformanceView> raceResultPerformanceView;
  engine::Ref<Main> main;
  engine::Ref<ReplayMower> replayMower;
  RaceData raceData;
  glm::vec3 startPos{0.0f};
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool finishInputName = false;
  std::string trackName;
  bool ready = false;
  std::function<void()> onFinishSetup;
  float prev = 0.0f;

  // The controller on a course's "Main" object, added on first use.
  static RaceController* Of(Main& main);

  void SetReplayMover(ReplayMower* ghost);
  void Init(const RaceData& raceData, std::function<void()> onFinishSetup);
  void StartCountDown(bool isVs, double vsStartTime);
  void Save(float record);

  // Where the race has got to, for the scene and for tests.
  bool setupFinished() const { return setupFinished_; }
  bool countDownRunning() const { return countDown_.running(); }
  bool endStarted() const { return endStarted_; }
  int endCount() const { return endCount_; }
  bool endFinished() const { return endFinished_; }
  const std::optional<std::vector<ReplayData>>& ghostRun() const { return ghostList_; }
  // The race steps that could not be taken because a screen is not in this build (the result screen,
  // the ranking screen), in the order they were asked for.
  const std::vector<std::string>& missingViews() const { return missingViews_; }

  // A frame's desktop pause keys (M, Escape) go through the race screen's pause, as the buttons do.
  static bool PauseKeyPressed();

 protected:
  void Update() override;

 private:
  void InitTimeAttack();
  void InitCutAll();
  void SetupMower();
  void ResetTexts(bool showTime);
  void SetTime();
  void ShowAnnouncement(const std::string& text);
  void ShowLoading(const std::string& text, float fontSize);
  void HideLoading();
  void SetInteractive(bool interactive);
  void HideResultAndStart();
  void PlaceAtStart(engine::Component* mowerLike);
  void RequestGhost();
  engine::Sequence StartStage();
  engine::Sequence CountDown();
  engine::Sequence EndStage();
  engine::Sequence EndStageCutAll();
  engine::Sequence EndStageTimeAttack();
  engine::Sequence OpenFollowUp();
  bool IsGhostRace() const;

  void StepAnnouncement(float dt);

  bool ghostLoaded_ = false;
  float announceTime_ = -1.0f;
  std::optional<std::vector<ReplayData>> ghostList_;
  std::string ghostName_;
  bool running_ = false;
  bool setupFinished_ = false;
  bool endStarted_ = false;
  int endCount_ = 0;
  bool endFinished_ = false;
  int shownScore_ = -1;
  int shownBoostCount_ = -1;
  engine::SequenceHandle countDown_;
  std::vector<std::string> missingViews_;
};

}  // namespace game
