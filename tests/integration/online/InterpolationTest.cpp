#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/course/FieldLayers.h"
#include "game/course/Grass.h"
#include "game/course/Stage.h"
#include "game/mower/LawnMower.h"

namespace mowrace::test {
namespace {

constexpr float kStep = 0.02f;

// An opponent's copy on a strip of grass ten cells long, fed its owner's stream by hand.
class RemoteCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    grass.clear();
    game::FieldLayers::Define();
    stage = engine::GameObject::Create("Stage", nullptr, &engine.baseScene())->AddComponent<game::Stage>();
    for (int x = 0; x < 10; ++x) {
      engine::GameObject* o = engine::GameObject::Create("Grass", stage->gameObject());
      o->setLayer(game::FieldLayers::GRASS_LAYER);
      o->transform().setPosition({x + 0.5f, 0.0f, 0.5f});
      grass.push_back(o->AddComponent<game::Grass>());
      stage->fieldObjectList.emplace_back(grass.back());
    }
    stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 10, 1, 1.0f);
    engine::GameObject* object = engine::GameObject::Create("LawnMower", nullptr, &engine.baseScene());
    engine::GameObject::Create("Body", object);
    mower = object->AddComponent<game::LawnMower>();
    mower->isLocallyControlled = false;
    mower->stage = stage;
    mower->Setup(game::LawnMowerData{}, game::TuningLevels{}, /*isConnect=*/true, /*isShowMessage=*/true);
    object->transform().setPosition({0.5f, 0.0f, 0.5f});
    mower->InitPositionInterpolate();
  }

  glm::vec3 Position() const { return mower->transform().position(); }
  int CutCount() const {
    int cut = 0;
    for (const game::Grass* g : grass) cut += g->IsActive() ? 0 : 1;
    return cut;
  }

  engine::Engine engine;
  game::Stage* stage = nullptr;
  std::vector<game::Grass*> grass;
  game::LawnMower* mower = nullptr;
};

// After an update the copy goes 30 %, 60 %, 90 % and then all the way from the previous position to the
// new one, one fixed step each, and waits there.
TEST_F(RemoteCopy, EachUpdateIsFollowedInStepsOfThirtyPercent) {
  mower->Go();
  ASSERT_TRUE(mower->ReadStream(1.0, {2.5f, 0.0f, 0.5f}));
  ASSERT_TRUE(mower->ReadStream(1.1, {4.5f, 0.0f, 0.5f}));
  EXPECT_FLOAT_EQ(Position().x, 2.5f);  // placed at the previous position
  const std::vector<float> expected = {3.1f, 3.7f, 4.3f, 4.5f, 4.5f, 4.5f};
  for (float x : expected) {
    mower->FixedStep(kStep);
    EXPECT_NEAR(Position().x, x, 1e-5f);
  }
  // The copy looks the way it is carried, though the stream has no heading.
  EXPECT_NEAR(mower->transform().forward().x, 1.0f, 1e-4f);
}

// Updates as the network delivers them: each row is (server stamp, x) in arrival order, and whether the
// copy takes it. Not later than the last one taken means repeated or overtaken: nothing changes.
TEST_F(RemoteCopy, LateDuplicateAndOutOfOrderUpdatesAsATable) {
  struct Update {
    double stamp;
    float x;
    bool taken;
  };
  struct Case {
    const char* what;
    std::vector<Update> updates;
    float endX;  // where the copy rests after following
  };
  const std::vector<Case> cases = {
      {"in order", {{1.0, 1.5f, true}, {1.033, 2.5f, true}, {1.066, 3.5f, true}}, 3.5f},
      {"the same stamp twice", {{1.0, 1.5f, true}, {1.033, 2.5f, true}, {1.033, 9.5f, false}}, 2.5f},
      {"an older one overtaken by a newer",
       {{1.0, 1.5f, true}, {1.066, 3.5f, true}, {1.033, 2.5f, false}},
       3.5f},
      {"a late one after a long silence is still newer", {{1.0, 1.5f, true}, {4.0, 6.5f, true}}, 6.5f},
      {"a stamp of zero is never newer than the start", {{0.0, 5.5f, false}}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    mower->Go();
    for (const Update& u : c.updates) {
      const glm::vec3 before = mower->nextPosition;
      EXPECT_EQ(mower->ReadStream(u.stamp, {u.x, 0.0f, 0.5f}), u.taken);
      if (!u.taken) EXPECT_EQ(mower->nextPosition, before);
      mower->FixedStep(kStep);
    }
    for (int i = 0; i < 5; ++i) mower->FixedStep(kStep);
    EXPECT_NEAR(Position().x, c.endX, 1e-5f);
  }
}

TEST_F(RemoteCopy, WithNoUpdateTheCopyStaysAtTheLastPosition) {
  mower->Go();
  mower->ReadStream(1.0, {3.5f, 0.0f, 0.5f});
  for (int i = 0; i < 200; ++i) mower->FixedStep(kStep);
  EXPECT_NEAR(Position().x, 3.5f, 1e-5f);
  EXPECT_FALSE(mower->ReadStream(0.5, {8.5f, 0.0f, 0.5f}));
  for (int i = 0; i < 10; ++i) mower->FixedStep(kStep);
  EXPECT_NEAR(Position().x, 3.5f, 1e-5f);
}

TEST_F(RemoteCopy, TheCopyMowsTheLocalFieldOnlyOnceReleased) {
  // Before the start signal it is only shown where its owner is.
  mower->ReadStream(1.0, {3.5f, 0.0f, 0.5f});
  EXPECT_FLOAT_EQ(Position().x, 3.5f);
  mower->FixedStep(kStep);
  EXPECT_EQ(CutCount(), 0);
  int scored = 0;
  mower->grassCut.Subscribe([&] { ++scored; });
  mower->Go();
  double stamp = 1.0;
  for (float x = 3.5f; x <= 8.5f; x += 0.25f) {
    stamp += 1.0 / 30.0;
    mower->ReadStream(stamp, {x, 0.0f, 0.5f});
    for (int i = 0; i < 2; ++i) mower->FixedStep(kStep);
  }
  // Cells 3..8 lie under its path.
  EXPECT_GE(CutCount(), 6);
  for (int x = 3; x <= 8; ++x) EXPECT_FALSE(grass[x]->IsActive()) << "cell " << x;
  EXPECT_TRUE(grass[0]->IsActive());
  EXPECT_GT(scored, 0);
}

TEST_F(RemoteCopy, AnUpdateThatIsNotANumberIsRefused) {
  mower->Go();
  EXPECT_FALSE(mower->ReadStream(1.0, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.5f}));
  EXPECT_FALSE(mower->ReadStream(1.0, {std::numeric_limits<float>::infinity(), 0.0f, 0.5f}));
  EXPECT_EQ(mower->timestamp, 0.0);
  mower->FixedStep(kStep);
  EXPECT_FLOAT_EQ(Position().x, 0.5f);
}

TEST_F(RemoteCopy, PlatesShowTheNameAndAMessageSizedByItsCharacters) {
  mower->SetName("bob");
  EXPECT_TRUE(mower->nameShown());
  EXPECT_EQ(mower->playerName, "bob");
  mower->ShowMessage("お先に");  // three characters, nine bytes
  EXPECT_TRUE(mower->messageShown());
  EXPECT_FLOAT_EQ(mower->messagePlateScale.x, 3 * 0.54f + 1.0f);
  mower->HideMessage();
  EXPECT_FALSE(mower->messageShown());
  mower->isShowMessage = false;
  mower->ShowMessage("hello");
  EXPECT_FALSE(mower->messageShown());
  EXPECT_EQ(mower->message, "お先に");
}

}  // namespace
}  // namespace mowrace::test
