#include <gtest/gtest.h>

#include "engine/render/FrameStats.h"
#include "engine/render/StatsOverlay.h"

namespace engine {
namespace {

// A slow frame is the worst of the window while it lies within the last seconds, and forgotten after.
TEST(FrameStats, WorstFrameOfTheLastSecondsAndTheAverage) {
  FrameStats stats(1.0);
  EXPECT_TRUE(stats.empty());
  double now = 10.0;
  stats.Add(now, 5);  // starts the clock only
  EXPECT_TRUE(stats.empty());
  EXPECT_EQ(stats.Summary(), "");
  const auto frame = [&](double seconds, int draws) {
    now += seconds;
    stats.Add(now, draws);
  };
  frame(0.010, 20);
  frame(0.050, 30);  // the slow one
  frame(0.010, 40);
  EXPECT_NEAR(stats.worstSeconds(), 0.050, 1e-9);
  EXPECT_NEAR(stats.averageSeconds(), 0.070 / 3, 1e-9);
  EXPECT_NEAR(stats.last().seconds, 0.010, 1e-9);
  EXPECT_EQ(stats.last().drawCalls, 40);
  EXPECT_EQ(stats.Summary(), "frame 10.0 ms (avg 23.3, worst 50.0 in 1 s), 40 draw calls");
  for (int i = 0; i < 99; ++i) frame(0.010, 40);  // 0.99 s later the slow frame is still in the window
  EXPECT_NEAR(stats.worstSeconds(), 0.050, 1e-9);
  frame(0.010, 40);
  frame(0.010, 40);
  EXPECT_NEAR(stats.worstSeconds(), 0.010, 1e-9);
  EXPECT_LE(stats.frames().size(), 101u);
}

// The overlay is plain quads: text and a bar per frame, inside its panel, more bars for more frames.
TEST(StatsOverlay, DrawsItsTextAndOneBarPerFrameInsideThePanel) {
  FrameStats stats;
  OverlayList nothing;
  StatsOverlay::Draw(stats, nothing);
  EXPECT_TRUE(nothing.empty());

  double now = 0.0;
  stats.Add(now, 1);
  OverlayList few, more;
  for (int i = 0; i < 3; ++i) stats.Add(now += 0.016, 12);
  StatsOverlay::Draw(stats, few);
  for (int i = 0; i < 10; ++i) stats.Add(now += 0.040, 12);
  StatsOverlay::Draw(stats, more);
  EXPECT_GT(more.size(), few.size() + 5) << "ten more bars";
  ASSERT_FALSE(few.empty());
  const glm::vec4 panel = few.quads().front().rect;
  for (const OverlayList* list : {&few, &more}) {
    for (const OverlayQuad& q : list->quads()) {
      EXPECT_GE(q.rect.x, panel.x);
      EXPECT_GE(q.rect.y, panel.y);
      EXPECT_LE(q.rect.x + q.rect.z, panel.x + panel.z + 0.01f);
      EXPECT_LE(q.rect.y + q.rect.w, panel.y + panel.w + 0.01f);
      EXPECT_EQ(q.texture, 0u);
    }
  }
  // "8" lights 13 pixels of its 3 × 5, "1" 8, a space none.
  OverlayList eight, one, space;
  StatsOverlay::DrawText("8", 0, 0, glm::vec4(1), eight);
  StatsOverlay::DrawText("1", 0, 0, glm::vec4(1), one);
  EXPECT_EQ(StatsOverlay::DrawText(" ", 0, 0, glm::vec4(1), space), 4 * StatsOverlay::kScale);
  EXPECT_EQ(eight.size(), 13u);
  EXPECT_EQ(one.size(), 8u);
  EXPECT_TRUE(space.empty());
}

}  // namespace
}  // namespace engine
