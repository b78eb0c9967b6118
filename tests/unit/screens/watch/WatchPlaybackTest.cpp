#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/screens/watch/WatchPlayback.h"

namespace {

using game::ReplayData;
using game::WatchPlayback;

// A run with turns through 0/360, changing status bits and samples about 11 frames apart at a jittery
// frame rate, as the race records them.
std::vector<ReplayData> TwistyRun() {
  std::vector<ReplayData> run;
  float t = 0.0f;
  for (int i = 0; i < 60; ++i) {
    t += 0.17f + 0.03f * static_cast<float>(i % 3);
    ReplayData s;
    s.time = t;
    s.frame = 11 * (i + 1);
    s.pos = {2.0f + std::sin(0.2f * static_cast<float>(i)) * 5.0f, 0.0f, 3.0f + 0.4f * static_cast<float>(i)};
    s.angleY = std::fmod(330.0f + 7.0f * static_cast<float>(i), 360.0f);
    s.status = (i % 7 == 0) ? 4 : (i % 11 == 0 ? 8 : 0);
    run.push_back(s);
  }
  return run;
}

struct Frame {
  float time;
  game::ReplayPath::Pose pose;
};

// Plays the run from the start at 60 frames a second and notes the pose of every frame.
std::vector<Frame> Played(const std::vector<ReplayData>& run, float speed) {
  WatchPlayback clock;
  clock.Set(run);
  clock.SetSpeed(speed);
  std::vector<Frame> frames;
  while (!clock.atEnd()) {
    clock.Advance(1.0f / 60.0f);
    frames.push_back({clock.time(), clock.Pose()});
  }
  return frames;
}

void ExpectSame(const game::ReplayPath::Pose& got, const game::ReplayPath::Pose& want) {
  EXPECT_EQ(got.position.x, want.position.x);
  EXPECT_EQ(got.position.y, want.position.y);
  EXPECT_EQ(got.position.z, want.position.z);
  EXPECT_EQ(got.angleY, want.angleY);
  EXPECT_EQ(got.status, want.status);
}

// A jump to any time, after jumps forwards and backwards from anywhere, shows exactly the pose that
// playing the run to that time shows.
TEST(WatchPlayback, SeekingAnywhereGivesThePoseOfPlayingThere) {
  const std::vector<ReplayData> run = TwistyRun();
  const std::vector<Frame> played = Played(run, 1.0f);
  ASSERT_GT(played.size(), 600u);
  // Frame indices: the first frame, between samples, after a turn through 0, near and at the end.
  const size_t picks[] = {0, 7, 100, 101, 333, 512, 640, played.size() - 2, played.size() - 1};
  // Where the clock was before each jump: the end, the start, just after and well after the target.
  const float befores[] = {1e9f, 0.0f, 0.5f, 6.0f};
  for (size_t pick : picks) {
    const Frame& want = played[pick];
    for (float before : befores) {
      SCOPED_TRACE(testing::Message() << "frame " << pick << " at " << want.time << " s, from " << before);
      WatchPlayback clock;
      clock.Set(run);
      clock.Seek(before);
      (void)clock.Pose();
      clock.Seek(want.time);
      EXPECT_EQ(clock.time(), want.time);
      ExpectSame(clock.Pose(), want.pose);
    }
  }
}

// Playing on after a backward jump goes the same way as playing from the start.
TEST(WatchPlayback, PlayingOnAfterABackwardJumpRetracesTheRun) {
  const std::vector<ReplayData> run = TwistyRun();
  const std::vector<Frame> played = Played(run, 1.0f);
  WatchPlayback clock;
  clock.Set(run);
  clock.Seek(played[500].time);
  (void)clock.Pose();
  clock.Seek(played[299].time);
  for (size_t i = 300; i < 420; ++i) {
    clock.Advance(1.0f / 60.0f);
    // The clock sums the same steps from a different start, so allow a float's last bit.
    ASSERT_NEAR(clock.time(), played[i].time, 1e-4f) << i;
    const game::ReplayPath::Pose pose = clock.Pose();
    EXPECT_NEAR(pose.position.x, played[i].pose.position.x, 1e-3f) << i;
    EXPECT_NEAR(pose.position.z, played[i].pose.position.z, 1e-3f) << i;
  }
}

// Pause holds the clock; the three speeds move it at half, once and twice real time; the end pauses,
// and play from there starts the run again.
TEST(WatchPlayback, PauseSpeedsAndTheEnd) {
  const std::vector<ReplayData> run = TwistyRun();
  struct Case {
    float speed;
    bool paused;
    float after60Frames;
  };
  for (const Case c :
       {Case{0.5f, false, 0.5f}, Case{1.0f, false, 1.0f}, Case{2.0f, false, 2.0f}, Case{2.0f, true, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.paused ? " paused" : ""));
    WatchPlayback clock;
    clock.Set(run);
    clock.SetSpeed(c.speed);
    clock.SetPaused(c.paused);
    for (int i = 0; i < 60; ++i) clock.Advance(1.0f / 60.0f);
    EXPECT_NEAR(clock.time(), c.after60Frames, 1e-4f);
    EXPECT_EQ(clock.paused(), c.paused);
  }
  WatchPlayback clock;
  clock.Set(run);
  EXPECT_FLOAT_EQ(clock.duration(), run.back().time);
  clock.Seek(clock.duration() - 0.01f);
  clock.Advance(0.5f);
  EXPECT_EQ(clock.time(), clock.duration());
  EXPECT_TRUE(clock.paused());
  clock.TogglePause();
  EXPECT_EQ(clock.time(), 0.0f);
  EXPECT_FALSE(clock.paused());
  clock.Seek(-3.0f);
  EXPECT_EQ(clock.time(), 0.0f);
  clock.Seek(1e6f);
  EXPECT_EQ(clock.time(), clock.duration());
}

}  // namespace
