#include "game/screens/watch/WatchPlayback.h"

#include <algorithm>

namespace game {

void WatchPlayback::Set(const std::vector<ReplayData>& samples) {
  path_ = ReplayPath();
  path_.Set(samples);
  duration_ = samples.empty() ? 0.0f : std::max(0.0f, samples.back().time);
  time_ = 0.0f;
  lastQuery_ = 0.0f;
  paused_ = false;
}

void WatchPlayback::Advance(float dt) {
  if (paused_ || dt <= 0.0f) return;
  time_ = std::min(duration_, time_ + dt * speed_);
  if (atEnd()) paused_ = true;
}

void WatchPlayback::Seek(float t) {
  time_ = std::clamp(t, 0.0f, duration_);
}

void WatchPlayback::SetPaused(bool paused) {
  paused_ = paused;
}

void WatchPlayback::TogglePause() {
  if (paused_ && atEnd()) Seek(0.0f);
  paused_ = !paused_;
}

ReplayPath::Pose WatchPlayback::Pose() {
  if (time_ < lastQuery_) {
    // The path's cursor only walks forward; going back, it is put on the first sample later than the
    // time, which is where a walk from the start would have stopped.
    const auto later = std::upper_bound(path_.timeList.begin(), path_.timeList.end(), time_);
    path_.index = static_cast<int>(later - path_.timeList.begin());
  }
  lastQuery_ = time_;
  return path_.Sample(time_);
}

}  // namespace game
