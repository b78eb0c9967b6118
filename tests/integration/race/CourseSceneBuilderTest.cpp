#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/course/FieldLayers.h"
#include "game/course/Stage.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "sim/course/CourseFile.h"
#include "tests/support/TestPaths.h"

namespace {

TEST(CourseSceneLoad, LoadingTheSceneByNameBuildsMainStageAndPoint) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::CourseSceneBuilder::Register();
  auto op = engine::SceneManager::LoadSceneAsync("Track0001", engine::LoadSceneMode::Additive);
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(op->isDone);
  engine::Scene* scene = engine::SceneManager::GetSceneByName("Track0001");
  ASSERT_NE(scene, nullptr);

  game::Main* main = nullptr;
  game::Stage* stage = nullptr;
  game::Point* point = nullptr;
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    if (root->name() == "Main") main = root->GetComponent<game::Main>();
    if (root->name() == "Stage") stage = root->GetComponent<game::Stage>();
    if (root->name() == "Point") point = root->GetComponent<game::Point>();
  }
  ASSERT_TRUE(main && stage && point);
  EXPECT_EQ(main->stage.get(), stage);
  EXPECT_EQ(main->point.get(), point);
  ASSERT_TRUE(point->point0 && point->point1 && point->point2 && point->goal);

  // One field object per patch cell of the file, each on the layer of its kind.
  const game::CourseFile file = game::CourseFile::Load("Track0001");
  EXPECT_EQ(main->gameType, file.gameType);
  int patches = 0;
  int grass = 0;
  for (int z = 0; z < file.height; ++z) {
    for (int x = 0; x < file.width; ++x) {
      const char c = file.CellAt(x, z);
      if (c == '.' || c == 'B' || c == 'E' || c == '#') ++patches;
      if (c == '.') ++grass;
    }
  }
  EXPECT_EQ(static_cast<int>(stage->fieldObjectList.size()), patches);
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), stage->width, stage->height, stage->size);
  EXPECT_EQ(stage->grassCount, grass);
  for (int z = 0; z < file.height; ++z) {
    for (int x = 0; x < file.width; ++x) {
      const game::FieldObject* f = stage->GetField(glm::vec3(x + 0.5f, 0.0f, z + 0.5f));
      const char c = file.CellAt(x, z);
      const int expected = c == '.'   ? game::FieldLayers::GRASS_LAYER
                           : c == 'B' ? game::FieldLayers::BOOST_GRASS_LAYER
                           : c == 'E' ? game::FieldLayers::ENERGY_GRASS_LAYER
                           : c == '#' ? game::FieldLayers::OBSTACLE_LAYER
                                      : -1;
      if (expected < 0) {
        EXPECT_EQ(f, nullptr) << x << "," << z;
      } else {
        ASSERT_NE(f, nullptr) << x << "," << z;
        EXPECT_EQ(f->gameObject()->layer(), expected) << x << "," << z;
      }
    }
  }

  auto unload = engine::SceneManager::UnloadSceneAsync("Track0001");
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(unload->isDone);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Track0001"), nullptr);
}

TEST(CourseSceneLoad, AMalformedOrMissingCourseIsNotLoaded) {
  engine::Engine engine;
  const auto dir = mowrace::test::MakeTempDir("course_bad");
  std::filesystem::create_directories(dir / "Courses");
  {
    std::ofstream f(dir / "Courses" / "Track0099.course");
    f << "type TimeAttack\ngrid 2 2\n##\n#x\n";
  }
  engine::Resources::SetRoot(dir);
  game::CourseSceneBuilder::Register();
  auto bad = engine::SceneManager::LoadSceneAsync("Track0099", engine::LoadSceneMode::Additive);
  auto missing = engine::SceneManager::LoadSceneAsync("Track0098", engine::LoadSceneMode::Additive);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(bad->isDone);
  EXPECT_FALSE(bad->error.empty());
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Track0099"), nullptr);
  EXPECT_FALSE(missing->error.empty());
  engine::Resources::SetRoot(mowrace::test::AssetDir());
}

}  // namespace
