#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace engine {
namespace {

const glm::ivec2 kMinimum{Window::kMinimumWidth, Window::kMinimumHeight};

// A window placed on these displays lies wholly inside one display's usable area.
bool InsideSomeDisplay(const WindowPlacement& p, const std::vector<DisplayArea>& displays) {
  for (const DisplayArea& d : displays)
    if (p.position.x >= d.position.x && p.position.y >= d.position.y &&
        p.position.x + p.size.x <= d.position.x + d.size.x &&
        p.position.y + p.size.y <= d.position.y + d.size.y)
      return true;
  return false;
}

TEST(WindowPlacement, OpensWhereThePlayerCanReachAllOfIt) {
  struct Case {
    std::string what;
    std::vector<DisplayArea> displays;
    WindowPlacement wanted;
    bool hasPosition;
    WindowPlacement expected;
  };
  const std::vector<DisplayArea> xga{{{0, 0}, {1024, 768}}};
  const std::vector<DisplayArea> portrait{{{0, 0}, {720, 1280}}};
  const std::vector<DisplayArea> panel{{{0, 32}, {1920, 1048}}};  // a desktop panel along the top
  const std::vector<DisplayArea> two{{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};
  const std::vector<Case> cases = {
      // The old default on a 1024×768 display opened at x = -128: now it fits and is centred.
      {"1280x720 asked on 1024x768", xga, {{0, 0}, {1280, 720}, false}, false, {{0, 24}, {1024, 720}, false}},
      {"new window on 1024x768", xga, {{0, 0}, {0, 0}, false}, false, {{51, 125}, {922, 518}, false}},
      {"new window on a portrait display",
       portrait,
       {{0, 0}, {0, 0}, false},
       false,
       {{36, 64}, {648, 1152}, false}},
      {"new window under a panel", panel, {{0, 0}, {0, 0}, false}, false, {{320, 196}, {1280, 720}, false}},
      {"remembered place kept", two, {{100, 50}, {1000, 600}, false}, true, {{100, 50}, {1000, 600}, false}},
      {"remembered place on the second display",
       two,
       {{2000, 100}, {1000, 600}, true},
       true,
       {{2000, 100}, {1000, 600}, true}},
      // The second display was unplugged: the window comes back onto the first.
      {"remembered place on a display that is gone",
       xga,
       {{2000, 100}, {1000, 600}, false},
       true,
       {{24, 100}, {1000, 600}, false}},
      {"half off the right edge",
       xga,
       {{700, 300}, {800, 600}, false},
       true,
       {{224, 168}, {800, 600}, false}},
      {"above the panel", panel, {{10, 0}, {800, 600}, false}, true, {{10, 32}, {800, 600}, false}},
      {"remembered too small", xga, {{10, 10}, {200, 100}, false}, true, {{10, 10}, kMinimum, false}},
      {"remembered larger than the display now",
       portrait,
       {{0, 0}, {1280, 720}, false},
       true,
       {{0, 0}, {720, 720}, false}},
  };
  for (const Case& c : cases) {
    const WindowPlacement placed = FitOnDisplays(c.wanted, c.hasPosition, c.displays, kMinimum);
    EXPECT_EQ(placed.position, c.expected.position) << c.what;
    EXPECT_EQ(placed.size, c.expected.size) << c.what;
    EXPECT_EQ(placed.fullscreen, c.expected.fullscreen) << c.what;
    EXPECT_TRUE(InsideSomeDisplay(placed, c.displays)) << c.what;
  }
}

TEST(WindowPlacement, TheFrameStaysOnTheDisplayToo) {
  const std::vector<DisplayArea> xga{{{0, 0}, {1024, 768}}};
  const glm::ivec4 frame(4, 30, 4, 4);  // left, top (title bar), right, bottom
  const WindowPlacement placed = FitOnDisplays({{0, 0}, {1280, 720}, false}, true, xga, kMinimum, frame);
  EXPECT_EQ(placed.position, glm::ivec2(4, 30));
  EXPECT_EQ(placed.size, glm::ivec2(1016, 720));
}

TEST(WindowPlacement, SuitedSizeFollowsTheDisplaysOrientation) {
  EXPECT_EQ(SuitedWindowSize({1920, 1080}), glm::ivec2(1280, 720));
  EXPECT_EQ(SuitedWindowSize({1024, 768}), glm::ivec2(922, 518));
  EXPECT_EQ(SuitedWindowSize({720, 1280}), glm::ivec2(648, 1152));
  EXPECT_EQ(SuitedWindowSize({768, 1024}), glm::ivec2(518, 922));
}

}  // namespace
}  // namespace engine
