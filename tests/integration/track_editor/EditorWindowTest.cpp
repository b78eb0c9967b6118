// The editor's window driven by pointer events: painting with the mouse and a second finger, undo,
// saving into the player's courses folder, the check by driving in a child process, and what the game
// then offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameRuntime.h"
#include "game/core/CustomButton.h"
#include "game/core/GameUIRegistry.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/MyCourses.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "game/tools/track_editor/TrackEditorView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace {

using game::track_editor::DrawCategory;
using game::track_editor::DrawPanel;
using game::track_editor::TrackEditorView;
using Category = DrawCategory::Category;
constexpr int kMouse = engine::EventSystem::kMousePointerId;

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = mowrace::test::MakeTempDir("editor_window");
    setenv("MOWRACE_PROFILE_DIR", profile_.c_str(), 1);
    platform::PlayerPrefs::Open(profile_);
    runtime_ = std::make_unique<game::GameRuntime>(engine_, game::GameRuntime::Config{});
    game::GameUIRegistry::RegisterAll();
    game::track_editor::RegisterTrackEditorView();
    game::DataManager::Instance().Load();
    view_ = game::UIViewManager::Instance().AddView<TrackEditorView>("trackEditorView", false);
    ASSERT_NE(view_, nullptr);
    view_->Init(mowrace::test::BuiltBinary("apps/mowrace-editor/mowrace-editor"), std::nullopt);
    events_ = engine::EventSystem::Find();
    events_->readInputLayer = false;
    Frames(2);
  }
  void TearDown() override {
    runtime_.reset();
    unsetenv("MOWRACE_PROFILE_DIR");
    std::filesystem::remove_all(profile_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(1.0f / 60.0f);
  }
  // The middle of a cell on screen; row 0 is at the bottom.
  glm::vec2 CellOnScreen(int col, int row) {
    const engine::PixelRect r =
        view_->panelImage->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    const DrawPanel& p = view_->panel();
    return {r.x + (col + 0.5f) / p.columns() * r.w, r.y + r.h - (row + 0.5f) / p.rows() * r.h};
  }
  Category KindAt(int col, int row) { return view_->panel().Cell(col, row)->category; }
  void Stroke(int pointer, int c0, int r0, int c1, int r1) {
    events_->PointerDown(pointer, CellOnScreen(c0, r0));
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      const float t = i / 8.0f;
      events_->PointerMove(
          pointer, CellOnScreen(c0 + static_cast<int>((c1 - c0) * t), r0 + static_cast<int>((r1 - r0) * t)));
      Frames(1);
    }
    events_->PointerUp(pointer, CellOnScreen(c1, r1));
    Frames(1);
  }
  void Click(game::CustomButton* button) {
    const engine::PixelRect r = button->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    const glm::vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    events_->PointerDown(kMouse, at);
    Frames(1);
    events_->PointerUp(kMouse, at);
    Frames(2);
  }

  std::filesystem::path profile_;
  engine::Engine engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
  TrackEditorView* view_ = nullptr;
  engine::EventSystem* events_ = nullptr;
};

TEST_F(EditorWindow, TheMousePaintsAStrokeThatASecondFingerNeitherPaintsNorEndsAndUndoTakesItBack) {
  Click(view_->swatches[static_cast<size_t>(Category::Fence)]);
  view_->SetBrush(3.0f);
  events_->PointerDown(kMouse, CellOnScreen(10, 40));
  Frames(1);
  events_->PointerMove(kMouse, CellOnScreen(20, 40));
  Frames(1);
  // A second finger lands and lifts elsewhere: nothing painted there, the stroke goes on.
  events_->PointerDown(3, CellOnScreen(60, 60));
  Frames(1);
  events_->PointerUp(3, CellOnScreen(60, 60));
  Frames(1);
  EXPECT_TRUE(view_->panel().isDrawing());
  EXPECT_EQ(KindAt(60, 60), Category::Field);
  // While the finger is down only the one-square line is painted.
  EXPECT_EQ(KindAt(15, 40), Category::Fence);
  EXPECT_EQ(KindAt(15, 41), Category::Field);
  events_->PointerMove(kMouse, CellOnScreen(30, 40));
  Frames(1);
  events_->PointerUp(kMouse, CellOnScreen(30, 40));
  Frames(1);
  // Lifted: the brush of 3 covers a row either side along the whole line.
  for (int col : {10, 20, 30}) {
    for (int row : {39, 40, 41}) EXPECT_EQ(KindAt(col, row), Category::Fence) << col << "," << row;
    EXPECT_EQ(KindAt(col, 42), Category::Field);
  }
  Click(view_->undoButton);
  EXPECT_EQ(KindAt(20, 40), Category::Field);
  Click(view_->redoButton);
  EXPECT_EQ(KindAt(20, 41), Category::Fence);
}

void Fill(DrawPanel& panel, int c0, int r0, int c1, int r1, Category kind) {
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) panel.Paint(panel.CornerOf(c, r), kind, DrawCategory::SwatchColour(kind));
  }
}

TEST_F(EditorWindow, ASavedCourseIsCheckedByDrivingAndOfferedOnlyUntilItIsEditedByHand) {
  // A ring of grass in a fence with a start line across it, saved as a file and opened by name.
  DrawPanel ring(10, 32, 24);
  ring.Start();
  Fill(ring, 0, 0, 31, 23, Category::Fence);
  Fill(ring, 1, 1, 30, 22, Category::Field);
  Fill(ring, 9, 8, 22, 15, Category::Fence);
  Fill(ring, 15, 1, 16, 7, Category::StartLine);
  std::filesystem::create_directories(game::MyCourses::Directory());
  game::track_editor::SaveCourse(game::MyCourses::PathFor("ring"),
                                 game::track_editor::ToCourse(ring, {}, "ring.course"));

  // Names that are not one plain file name are refused before anything is written.
  for (const char* name : {"", "../escape", "a/b", "name with spaces"}) {
    view_->nameInput->setText(name);
    EXPECT_FALSE(view_->Save()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(profile_ / "escape.course"));

  view_->nameInput->setText("ring");
  Click(view_->openButton);
  ASSERT_EQ(view_->panel().columns(), 32);
  EXPECT_EQ(KindAt(15, 3), Category::StartLine);
  EXPECT_FALSE(game::MyCourses::List().front().raceable()) << "never checked";

  Click(view_->checkButton);
  ASSERT_TRUE(view_->checking()) << view_->status();
  for (int i = 0; i < 60 * 600 && view_->checking(); ++i) Frames(1);
  ASSERT_FALSE(view_->checking());
  EXPECT_NE(view_->status().find("Lap 1"), std::string::npos) << view_->status();
  const auto offered = game::MyCourses::Raceable();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].name, "ring");
  EXPECT_GT(offered[0].verdict->lapTime, 1.0f);

  // Edited by hand, the file is no longer the one that was checked.
  std::ofstream(game::MyCourses::PathFor("ring"), std::ios::app) << "\n";
  EXPECT_TRUE(game::MyCourses::Raceable().empty());
}

TEST_F(EditorWindow, ACourseThatCannotBeSavedSaysWhyAndABrokenFileNamesItsLine) {
  view_->nameInput->setText("nostart");
  EXPECT_FALSE(view_->Save());
  EXPECT_NE(view_->status().find("start line"), std::string::npos) << view_->status();
  EXPECT_FALSE(std::filesystem::exists(game::MyCourses::PathFor("nostart")));

  std::filesystem::create_directories(game::MyCourses::Directory());
  std::ofstream(game::MyCourses::PathFor("broken")) << "mowrace-course 1\nwidth banana\n";
  view_->nameInput->setText("broken");
  Click(view_->openButton);
  EXPECT_NE(view_->status().find("broken.course"), std::string::npos) << view_->status();
  EXPECT_NE(view_->status().find("broken.course:1:"), std::string::npos) << view_->status();
  EXPECT_EQ(view_->panel().columns(), 90) << "the painting on screen stays";
}

}  // namespace
