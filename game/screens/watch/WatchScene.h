#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/BaseScene.h"
#include "game/race/RaceData.h"
#include "game/screens/watch/WatchCamera.h"
#include "game/screens/watch/WatchPlayback.h"
#include "sim/replay/ReplayData.h"

namespace game {

class ReplayMower;
class WatchView;

// A downloaded ranked run, ready to watch.
struct WatchedRun {
  std::string trackSceneName;
  int userId = 0;
  std::string userName;
  std::string record;
  int attachmentId = 0;
  std::vector<ReplayData> samples;
};

// Watching one ranked run on its own: the course with only that run's mower on it, a chase camera or a
// free camera that circles it, pause, three speeds and a scrubber. From here the run can be raced as a
// ghost, or the player goes back to the course list.
class WatchScene : public BaseScene, public std::enable_shared_from_this<WatchScene> {
 public:
  enum class CameraMode { Chase, Orbit };

  WatchPlayback playback;
  OrbitCamera orbit;
  CameraMode cameraMode = CameraMode::Chase;
  engine::Ref<ReplayMower> ghost;
  engine::Ref<WatchView> watchView;
  RaceData raceData;  // the course (and, for "race this ghost", the challenge)
  // The course is built, the run is on it and the clock runs.
  bool ready = false;
  bool loadFailed = false;

  WatchScene();
  void Setup(WatchedRun run);
  const WatchedRun& run() const { return run_; }

  void SetCameraMode(CameraMode mode);
  // Turns the free camera (from the chase view, where it was, the first time).
  void Orbit(float yawDegrees, float pitchDegrees);
  void Zoom(float factor);
  void Seek(float t);
  // Puts the run's mower and the camera where the clock says.
  void Show();
  void RaceGhost();
  void Back();

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnAfterExit() override;
  void Update() override;

 private:
  WatchedRun run_;
  bool leaving_ = false;
};

}  // namespace game
