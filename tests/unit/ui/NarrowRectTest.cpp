#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "tests/unit/ui/UITestWorld.h"

namespace mowrace::test {
namespace {

// The canvas takes 1080 units across the window's narrower side, whichever way the window stands.
TEST(UIRootScale, TheNarrowerSideIs1080Units) {
  UITestWorld world;
  struct Case {
    glm::ivec2 window;
    glm::vec2 canvas;
  };
  for (const Case& c :
       {Case{{1920, 1080}, {1920, 1080}}, Case{{1280, 720}, {1920, 1080}}, Case{{1024, 768}, {1440, 1080}},
        Case{{720, 1280}, {1080, 1920}}, Case{{768, 1024}, {1080, 1440}}, Case{{2560, 1080}, {2560, 1080}}}) {
    world.root->SetScreenSize(c.window);
    EXPECT_FLOAT_EQ(world.root->canvasSize().x, c.canvas.x) << c.window.x << "x" << c.window.y;
    EXPECT_FLOAT_EQ(world.root->canvasSize().y, c.canvas.y) << c.window.x << "x" << c.window.y;
  }
}

// A play button at the bottom-right corner that moves up above a garage row in narrow windows, and a
// dialog that grows taller there and still fits the window (its safe area works on the narrow size).
const char* kLayout = R"({
  "name": "view", "rect": {"stretch": true},
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Play", "rect": {"anchor": [1, 1], "pivot": [1, 1], "pos": [-28, -28], "size": [470, 170]},
     "components": [{"type": "NarrowRect", "rect": {"pos": [-28, -186]}}]},
    {"name": "Dialog", "rect": {"anchor": [0.5, 0.5], "size": [1620, 820]},
     "components": [{"type": "SafeArea", "mode": "fit"}, {"type": "NarrowRect", "rect": {"size": [1172, 1400]}}]}
  ]
})";

TEST(NarrowRect, NarrowWindowsGetTheSecondPlaceAndWideOnesTheirOwnBack) {
  UITestWorld world;
  const auto built =
      engine::LayoutLoader::Build(nlohmann::json::parse(kLayout), world.root->gameObject(), "test");
  ASSERT_TRUE(built.error.empty()) << built.error;
  engine::GameObject* view = built.root;
  auto* play = view->transform().children()[0]->gameObject()->GetComponent<engine::RectTransform>();
  auto* dialog = view->transform().children()[1]->gameObject()->GetComponent<engine::RectTransform>();

  struct Step {
    glm::ivec2 window;
    glm::vec2 playPosition;
    glm::vec2 dialogSize;  // canvas units, before the safe area's fit
    float dialogFit;       // the safe area's scale: the dialog's width fills at most the canvas
  };
  const Step steps[] = {
      {{1920, 1080}, {-28, -28}, {1620, 820}, 1.0f},
      {{720, 1280}, {-28, -186}, {1172, 1400}, 1080.0f / 1172.0f},
      {{1080, 1080}, {-28, -186}, {1172, 1400}, 1080.0f / 1400.0f},  // square counts as narrow
      {{1280, 720}, {-28, -28}, {1620, 820}, 1.0f},
  };
  for (const Step& s : steps) {
    world.root->SetScreenSize(s.window);
    world.root->LayoutNow();
    const std::string shape = std::to_string(s.window.x) + "x" + std::to_string(s.window.y);
    EXPECT_EQ(play->anchoredPosition, s.playPosition) << shape;
    EXPECT_EQ(play->sizeDelta, glm::vec2(470, 170))
        << shape << ": a field the narrow place does not name stays";
    EXPECT_EQ(dialog->size(), s.dialogSize) << shape;
    EXPECT_NEAR(dialog->pixelScale() / world.root->scaleFactor(), s.dialogFit, 1e-4f) << shape;
  }
}

// What the screen's code sets between two switches (a name plate's width) is not undone by a layout.
TEST(NarrowRect, WhatCodeSetsStaysUntilTheWindowCrossesOver) {
  UITestWorld world;
  const auto built =
      engine::LayoutLoader::Build(nlohmann::json::parse(kLayout), world.root->gameObject(), "test");
  ASSERT_TRUE(built.error.empty()) << built.error;
  auto* play = built.root->transform().children()[0]->gameObject()->GetComponent<engine::RectTransform>();

  world.root->SetScreenSize({720, 1280});
  world.root->LayoutNow();
  play->sizeDelta.x = 520.0f;
  play->anchoredPosition.x = -60.0f;  // a slide-in the screen animates
  world.root->LayoutNow();
  EXPECT_EQ(play->sizeDelta.x, 520.0f);
  EXPECT_EQ(play->anchoredPosition.x, -60.0f);

  world.root->SetScreenSize({1920, 1080});
  world.root->LayoutNow();
  EXPECT_EQ(play->anchoredPosition, glm::vec2(-28, -28)) << "the wide place comes back whole";
  EXPECT_EQ(play->sizeDelta.x, 520.0f) << "a field only code sets is kept";
}

}  // namespace
}  // namespace mowrace::test
