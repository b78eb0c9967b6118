/*
 * Builds small fields from patches and checks the grid lookup, the grass count and the pacing of
 * the build that is spread over frames. A test creates a stage, adds patches to its object list
 * with AddPatch, builds, and then queries cells by world position. Patches have to be in the list
 * before the build, and their order matters when two share a cell. The parameterised test runs the
 * sequence version under engine frames and counts its progress reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/course/BoostGrass.h"
#include "game/course/Fence.h"
#include "game/course/FieldLayers.h"
#include "game/course/Grass.h"
#include "game/course/Stage.h"

namespace {

class StageTest : public ::testing::Test {
 protected:
  game::Stage* MakeStage() {
    return engine::GameObject::Create("Stage", nullptr, &engine.baseScene())->AddComponent<game::Stage>();
  }
  // Creates a patch of the given type as a child of the stage. The layer is passed separately from
  // the type because the grass count depends on the layer.
  template <typename T>
  T* AddPatch(game::Stage* stage, float x, float z, int layer) {
    engine::GameObject* o = engine::GameObject::Create("Patch", stage->gameObject());
    o->setLayer(layer);
    o->transform().setPosition(glm::vec3(x, 0.0f, z));
    T* patch = o->AddComponent<T>();
    stage->fieldObjectList.emplace_back(patch);
    return patch;
  }
  engine::Engine engine;
};

TEST_F(StageTest, CellsAreTheFloorOfWorldXAndZ) {
  game::Stage* stage = MakeStage();
  auto* a = AddPatch<game::Grass>(stage, 0.5f, 0.5f, game::FieldLayers::GRASS_LAYER);
  auto* b = AddPatch<game::Fence>(stage, 2.5f, 1.5f, game::FieldLayers::OBSTACLE_LAYER);
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 3, 2, 1.0f);
  EXPECT_EQ(stage->GetField({0.0f, 0.0f, 0.0f}), a);
  EXPECT_EQ(stage->GetField({0.99f, 7.0f, 0.2f}), a);  // height does not matter
  // Rounding must go down, not towards zero: -0.1 belongs to cell -1, outside the grid, while
  // truncation would put it in cell 0.
  EXPECT_EQ(stage->GetField({-0.1f, 0.0f, 0.5f}), nullptr);
  EXPECT_EQ(stage->GetField({0.5f, 0.0f, -0.1f}), nullptr);
  // A position on a border belongs to the higher cell: x = 2.0, z = 1.0 is cell (2, 1), where the
  // fence stands.
  EXPECT_EQ(stage->GetField({2.0f, 0.0f, 1.0f}), b);
  EXPECT_EQ(stage->GetField({3.0f, 0.0f, 1.0f}), nullptr);
  EXPECT_EQ(stage->GetField({1.5f, 0.0f, 0.5f}), nullptr);  // an empty cell is bare ground
  EXPECT_EQ(b->tileX, 2);
  EXPECT_EQ(b->tileY, 1);
  EXPECT_EQ(stage->timeLimit, 120.0f);
  EXPECT_EQ(stage->center, glm::vec3(0.5f, 0.0f, 0.5f));
}

TEST_F(StageTest, BuildingCountsGrassAndMakesEveryPatchUncutAgain) {
  game::Stage* stage = MakeStage();
  auto* cut = AddPatch<game::Grass>(stage, 0.5f, 0.5f, game::FieldLayers::GRASS_LAYER);
  AddPatch<game::Grass>(stage, 1.5f, 0.5f, game::FieldLayers::GRASS_LAYER);
  auto* energy = AddPatch<game::Grass>(stage, 2.5f, 0.5f, game::FieldLayers::ENERGY_GRASS_LAYER);
  auto* boost = AddPatch<game::BoostGrass>(stage, 3.5f, 0.5f, game::FieldLayers::BOOST_GRASS_LAYER);
  auto* fence = AddPatch<game::Fence>(stage, 4.5f, 0.5f, game::FieldLayers::OBSTACLE_LAYER);
  stage->fieldObjectList.emplace_back(nullptr);  // the list may have holes
  // Cut before the build, so that being active afterwards shows that the build restored them.
  cut->Cut();
  boost->Cut();
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 5, 1, 1.0f);
  // Energy grass is a grass object but not on the grass layer: nothing to mow.
  EXPECT_EQ(stage->grassCount, 2);
  EXPECT_TRUE(cut->IsActive());
  EXPECT_TRUE(boost->IsActive());
  EXPECT_TRUE(energy->IsActive());
  // Cutting has no effect on a fence; it stays active.
  fence->Cut();
  EXPECT_TRUE(fence->IsActive());
  EXPECT_EQ(fence->GetName(), "FieldObject");
  EXPECT_EQ(boost->GetName(), "BoostGrass");
  cut->Cut();
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 5, 1, 1.0f);
  EXPECT_EQ(stage->grassCount, 2);  // counted whether cut or not

  game::Stage* empty = MakeStage();
  empty->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 2, 2, 1.0f);
  EXPECT_EQ(empty->grassCount, 0);
}

TEST_F(StageTest, ALaterPatchInTheSameCellWinsAndARemovedPatchLeavesTheGrid) {
  game::Stage* stage = MakeStage();
  AddPatch<game::Grass>(stage, 0.5f, 0.5f, game::FieldLayers::GRASS_LAYER);
  // 0.7 and 0.2 both floor to 0, so this fence shares cell (0, 0) with the grass added before it.
  auto* later = AddPatch<game::Fence>(stage, 0.7f, 0.2f, game::FieldLayers::OBSTACLE_LAYER);
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 1, 1, 1.0f);
  EXPECT_EQ(stage->GetField({0.5f, 0.0f, 0.5f}), later);
  engine::Destroy(later->gameObject());
  engine.Frame(1.0f / 60.0f);
  // The cell becomes empty; the grass that lost it to the fence does not come back.
  EXPECT_EQ(stage->GetField({0.5f, 0.0f, 0.5f}), nullptr);
}

// The expected counts fit one report per interval of objects: 101 with an interval of 1 gives 101,
// 250 with 2 gives 125, and 1000 with 10 gives 100. A single object still gives one report.
struct YieldCase {
  int objects;
  int yields;
};

class BuildYields : public StageTest, public ::testing::WithParamInterface<YieldCase> {};

TEST_P(BuildYields, KeepTheLoadingTextMoving) {
  game::Stage* stage = MakeStage();
  const int n = GetParam().objects;
  // Lays the patches out in rows of 50, so the largest case of 1000 exactly fills the 50 by 20
  // grid.
  for (int i = 0; i < n; ++i)
    AddPatch<game::Grass>(stage, (i % 50) + 0.5f, (i / 50) + 0.5f, game::FieldLayers::GRASS_LAYER);
  std::vector<int> reports;
  // The callback holds a reference to reports, so that vector has to outlive the running sequence.
  stage->StartSequence(stage->BuildFieldsSequence(glm::vec3(0.5f, 0.0f, 0.5f), 50, 20, 1.0f,
                                                  [&](int percent) { reports.push_back(percent); }));
  int frames = 0;
  while (stage->grassCount < n || static_cast<int>(reports.size()) < GetParam().yields) {
    engine.Frame(1.0f / 60.0f);
    // Bounds the wait, so a sequence that stalls ends in failed checks and not in an endless loop.
    if (++frames > 2 * n) break;
  }
  // Extra frames give any surplus report a chance to arrive, which the exact count below would
  // catch.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(static_cast<int>(reports.size()), GetParam().yields);
  EXPECT_EQ(stage->grassCount, n);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 0);
  // Reports describe progress while work remains, so the last one stays below 100.
  EXPECT_LT(reports.back(), 100);
}

// 100 or fewer: a frame after every second object; more: about a hundred frames in all.
INSTANTIATE_TEST_SUITE_P(Counts, BuildYields,
                         ::testing::Values(YieldCase{1, 1}, YieldCase{100, 50}, YieldCase{101, 101},
                                           YieldCase{250, 125}, YieldCase{1000, 100}));

}  // namespace
