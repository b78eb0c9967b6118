#pragma once

#include <vector>

#include "game/replay/ReplayPath.h"
#include "sim/replay/ReplayData.h"

namespace game {

// The clock of a watched run: plays a recorded run at a chosen speed, pauses, and jumps anywhere in it.
// A jump, forwards or back, finds the pose from the recorded samples themselves (a search of the sample
// times), so a seek lands on exactly the pose that playing to the same time shows.
class WatchPlayback {
 public:
  static constexpr float SPEEDS[] = {0.5f, 1.0f, 2.0f};

  void Set(const std::vector<ReplayData>& samples);
  bool playable() const { return path_.playable(); }

  // Moves the clock on by `dt` seconds of real time (scaled by the speed) unless paused; at the end of
  // the run it stops there and pauses.
  void Advance(float dt);
  // Jumps to `t`, clamped into the run.
  void Seek(float t);
  void SetPaused(bool paused);
  // Play from a pause; at the end of the run, from the start again.
  void TogglePause();
  void SetSpeed(float speed) { speed_ = speed; }

  float time() const { return time_; }
  float duration() const { return duration_; }
  float speed() const { return speed_; }
  bool paused() const { return paused_; }
  bool atEnd() const { return time_ >= duration_; }

  // Where the run was at the clock's time.
  ReplayPath::Pose Pose();

 private:
  ReplayPath path_;
  float time_ = 0.0f;
  float duration_ = 0.0f;
  float speed_ = 1.0f;
  bool paused_ = false;
  float lastQuery_ = 0.0f;
};

}  // namespace game
