#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/race/Main.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using mowrace::test::RaceHarness;

// Window shapes from 4:3 to 21:9, square, portrait, and the smallest window the game allows.
const glm::ivec2 kSizes[] = {{800, 600},   {1024, 768},  {1000, 1000}, {1280, 720}, {1920, 1080},
                             {2560, 1080}, {3440, 1440}, {600, 1000},  {720, 1280}, {480, 480}};

// The parts of the race screen that are on screen together while driving; each must be readable on its own.
const char* const kHudParts[] = {"Time/Panel",
                                 "Time/PauseButton",
                                 "Lap1Time/Panel",
                                 "Lap1Time/PauseButton",
                                 "Score/Panel",
                                 "Velocity/Text",
                                 "ControllerPanel/AccBtn",
                                 "ControllerPanel/InputLeftRect/Arrow",
                                 "ControllerPanel/InputRightRect/Arrow"};

struct Part {
  std::string name;
  engine::PixelRect rect;
};

bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const engine::PixelRect& inner, const engine::PixelRect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

const engine::PixelRect& RectOf(engine::GameObject* view, const std::string& path) {
  engine::Transform* t = view->transform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
}

class RaceScreenLayout : public ::testing::TestWithParam<const char*> {};

// At every window shape the HUD's parts neither overlap nor leave the screen, the time labels stay on
// their panel, the centre texts fit, and the lap times stay big enough to read.
TEST_P(RaceScreenLayout, HudPartsNeitherOverlapNorLeaveTheScreen) {
  RaceHarness h;
  h.Start(GetParam());
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1200));
  game::RaceView* view = h.controller()->raceView.get();
  ASSERT_NE(view, nullptr);
  engine::GameObject* root = view->gameObject();
  engine::UIRoot* ui = engine::UIRoot::Find();
  const glm::ivec2 before = ui->screenSize();
  // The centre texts are measured at full size, as they stand once popped in.
  std::vector<engine::GameObject*> centre;
  for (const char* name : {"StartText", "Result", "NowLoading"}) {
    engine::GameObject* o = root->transform().Find(name)->gameObject();
    o->SetActive(true);
    o->transform().setLocalScale({1, 1, 1});
    centre.push_back(o);
  }
  for (glm::ivec2 size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    ui->SetScreenSize(size);
    ui->LayoutNow();
    const engine::PixelRect screen{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    std::vector<Part> parts;
    for (const char* path : kHudParts) {
      engine::Transform* t = root->transform().Find(path);
      ASSERT_NE(t, nullptr) << path;
      if (!t->gameObject()->activeInHierarchy()) continue;
      parts.push_back({path, t->gameObject()->GetComponent<engine::RectTransform>()->screenRect()});
    }
    ASSERT_GE(parts.size(), 6u);
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i].rect, screen)) << parts[i].name << " leaves the screen";
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect)) << parts[i].name << " overlaps " << parts[j].name;
    }
    const std::string panel = view->time->activeInHierarchy() ? "Time" : "Lap1Time";
    const std::vector<std::string> labels =
        panel == "Time" ? std::vector<std::string>{"LapLabel1", "Lap1", "LapLabel2",  "Lap2",
                                                   "LapLabel3", "Lap3", "TotalLabel", "Total"}
                        : std::vector<std::string>{"TotalLabel", "Total"};
    for (const std::string& label : labels)
      EXPECT_TRUE(Inside(RectOf(root, panel + "/" + label), RectOf(root, panel + "/Panel"))) << label;
    EXPECT_GE(RectOf(root, panel + "/Total").h, 16.0f) << "the time is too small to read";
    for (engine::GameObject* o : centre)
      EXPECT_TRUE(Inside(o->GetComponent<engine::RectTransform>()->screenRect(), screen)) << o->name();
  }
  for (engine::GameObject* o : centre) o->SetActive(false);
  ui->SetScreenSize(before);
}

// A three-lap course and a one-lap course: the two time panels.
INSTANTIATE_TEST_SUITE_P(Courses, RaceScreenLayout, ::testing::Values("Track0001", "Track0010"));

}  // namespace
