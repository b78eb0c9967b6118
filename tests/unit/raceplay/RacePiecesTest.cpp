#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/looks/MowerModel.h"
#include "game/looks/RadialBlur.h"
#include "game/looks/Vibrate.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerPrefabs.h"
#include "game/race/MowerRig.h"
#include "game/services/Utility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace {

// An engine with the mower assets, a fresh player and the shipped data.
class RacePieces : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = mowrace::test::MakeTempDir("racepieces");
    // The preferences are open and the resource root is set before the managers load, and the
    // prefabs are registered before a test instantiates one by its path.
    platform::PlayerPrefs::Open(profile);
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::MowerPrefabs::RegisterAll();
    game::DataManager::Instance().Load();
    game::GameDataManager::Instance().Load();
    game::ReplayManager::ResetInstance();
  }
  void TearDown() override {
    // Closed before the directory is deleted, so the store is not left open on files that are
    // gone.
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(profile);
  }
  game::LawnMower* Mower() {
    return engine::Resources::Instantiate("Machines/LawnMower")->GetComponent<game::LawnMower>();
  }
  game::ReplayMower* Ghost() {
    auto* g = engine::Resources::Instantiate("Machines/ReplayMower")->GetComponent<game::ReplayMower>();
    g->CreateModel("");
    return g;
  }
  std::filesystem::path profile;
  // As a fixture member, the engine is constructed before SetUp and destroyed after TearDown.
  engine::Engine engine;
};

TEST_F(RacePieces, RecorderSamplesEveryEleventhFrame) {
  game::LawnMower* mower = Mower();
  game::ReplayManager& replay = game::ReplayManager::Instance();
  // The null third argument means there is no downloaded run; this test is about the recording
  // side.
  replay.Init(mower, Ghost(), nullptr);
  // Sampling goes by frame number, not by time: these ten frames cover a whole second and still
  // record nothing.
  for (int frame = 1; frame <= 10; ++frame) replay.Update(frame, 0.1f * frame);
  EXPECT_TRUE(replay.recordDataList.empty());
  // The mower moves only after frame 10, so finding x = 3 in the sample shows that the position is
  // read at the moment of sampling.
  mower->transform().setPosition({3.0f, 0.0f, 4.0f});
  replay.Update(11, 0.18f);
  ASSERT_EQ(replay.recordDataList.size(), 1u);
  EXPECT_EQ(replay.recordDataList[0].frame, 11);
  EXPECT_EQ(replay.recordDataList[0].pos.x, 3.0f);
  // Eleven more calls add a single sample, at frame 22, the next multiple of 11.
  for (int frame = 12; frame <= 22; ++frame) replay.Update(frame, 0.2f + 0.01f * frame);
  ASSERT_EQ(replay.recordDataList.size(), 2u);
  EXPECT_EQ(replay.recordDataList[1].frame, 22);
  // The float 0.18f is written with the digits of its double value, hence 0.180000007152557. The
  // 32 characters compared end inside the next key, so the rest of the layout is not pinned here.
  EXPECT_EQ(replay.GetRecordJson().substr(0, 32), "[{\"time\":0.180000007152557,\"fram");
  // Saving also empties the recording, so the JSON afterwards is an empty array.
  replay.Save();
  EXPECT_EQ(replay.GetRecordJson(), "[]");
}

// The yaw goes from 350 to 10 degrees on purpose: the short way crosses 0, while plain averaging
// would give 180. The times, 1 and 2 seconds, leave room to ask for a moment before, between and
// after the samples.
std::vector<game::ReplayData> TwoSamples() {
  return {{1.0f, 11, {0.0f, 0.0f, 0.0f}, 350.0f, 6}, {2.0f, 22, {4.0f, 0.0f, 2.0f}, 10.0f, 12}};
}

// Which display setting shows a downloaded ghost, and a run too short to play is never shown.
struct ShowCase {
  int ghostOption;
  // How many of the two samples are kept; 0 gives an empty run, which is still passed as a
  // non-null pointer.
  size_t samples;
  bool shown;
};
class GhostDisplay : public RacePieces, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(GhostDisplay, ShowsTheGhostOnlyWhenItCanPlay) {
  game::GamePlayerPrefs::SetInt("GhostOption", GetParam().ghostOption);
  std::vector<game::ReplayData> run = TwoSamples();
  // Cuts the run from its end, so one sample left means the one at 1 second.
  run.resize(GetParam().samples);
  game::ReplayMower* ghost = Ghost();
  game::ReplayManager& replay = game::ReplayManager::Instance();
  replay.Init(Mower(), ghost, &run);
  EXPECT_EQ(replay.existRecord, GetParam().shown);
  EXPECT_EQ(ghost->gameObject()->activeSelf(), GetParam().shown);
  ghost->transform().setPosition({9.0f, 9.0f, 9.0f});
  // 1.5 seconds lies between the two samples, so a ghost that plays is moved to x = 2, away from
  // the 9 set above.
  replay.Update(5, 1.5f);
  // A hidden ghost is not moved; recording goes on either way.
  EXPECT_EQ(ghost->transform().position().x == 9.0f, !GetParam().shown);
}

// With two samples, options 1 and 2 show the ghost while 0 and 3 hide it. The last two cases keep
// option 2 but leave one sample or none, which is too little to interpolate between.
INSTANTIATE_TEST_SUITE_P(Options, GhostDisplay,
                         ::testing::Values(ShowCase{0, 2, false}, ShowCase{1, 2, true}, ShowCase{2, 2, true},
                                           ShowCase{3, 2, false}, ShowCase{2, 1, false},
                                           ShowCase{2, 0, false}));

TEST_F(RacePieces, GhostPlaybackFollowsTheSamples) {
  game::GamePlayerPrefs::SetInt("GhostOption", 2);
  const std::vector<game::ReplayData> run = TwoSamples();
  game::ReplayMower* ghost = Ghost();
  game::ReplayManager& replay = game::ReplayManager::Instance();
  replay.Init(Mower(), ghost, &run);
  // Replay is called directly, so playback is tested apart from the recording that Update also
  // does.
  replay.Replay(0.5f);  // before the first sample: standing on it
  EXPECT_EQ(ghost->transform().position(), glm::vec3(0.0f));
  replay.Replay(1.5f);  // half-way, yaw the short way round through 0
  // Half-way between x = 0 and x = 4.
  EXPECT_NEAR(ghost->transform().position().x, 2.0f, 1e-5f);
  const float yaw = ghost->transform().eulerAngles().y;
  // Rounding may put the angle just above 0 or just below 360, and both are the same heading.
  EXPECT_TRUE(std::abs(yaw) < 0.01f || std::abs(yaw - 360.0f) < 0.01f) << yaw;
  // Status 6 (bare ground and drifting): brown dust.
  EXPECT_EQ(ghost->dustColor, game::ReplayMower::BROWN);
  EXPECT_TRUE(ghost->dustEffect0->IsPlaying());
  replay.Replay(5.0f);  // after the last: stays there; status 12 is white dust and no flame
  EXPECT_EQ(ghost->transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
  EXPECT_EQ(ghost->dustColor, game::ReplayMower::WHITE);
  EXPECT_FALSE(ghost->boostEffect->IsPlaying());
}

TEST_F(RacePieces, TimeTexts) {
  // Milliseconds are cut off, not rounded: 62.3456 s is 1 min, 2 s and 345 ms. Minutes do not roll
  // over into hours, so 6000 s reads as 100 minutes and the text grows by a digit.
  const std::pair<float, const char*> cases[] = {
      {62.3456f, "01:02:345"}, {0.0f, "00:00:000"}, {6000.0f, "100:00:000"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(game::Utility::GetTimeString(t), text) << t;
}

TEST_F(RacePieces, MissionsPayOnceAtTheirTargetTime) {
  const auto missions = game::DataManager::Instance().MasterMissionCollection()->GetByGroupId(1);
  ASSERT_FALSE(missions.empty());
  const int coins = game::GamePlayerPrefs::GetCoin();
  // A run that exactly equals the target time counts as cleared.
  game::Utility::CheckMission(static_cast<float>(missions.front()->time), 1);
  auto& just = game::GameDataManager::Instance().clearedMissionJust;
  ASSERT_FALSE(just.empty());
  EXPECT_EQ(just.front(), missions.front()->id);
  // At least the reward, not exactly: the same time may clear further missions of the group, and
  // they pay too.
  EXPECT_GE(game::GamePlayerPrefs::GetCoin(), coins + missions.front()->reward);
  // The second run clears nothing new, and the list of just-cleared missions reflects the latest
  // check alone, so it comes back empty.
  game::Utility::CheckMission(static_cast<float>(missions.front()->time), 1);
  EXPECT_TRUE(game::GameDataManager::Instance().clearedMissionJust.empty());
}

TEST_F(RacePieces, AttachingAnUnknownIdRemovesTheOldAttachment) {
  game::LawnMower* mower = Mower();
  game::MowerRig* rig = game::MowerRig::Of(*mower);
  rig->CreateModel("");
  // A borrowed pointer; the rig keeps ownership of the model while attachments come and go on it.
  game::MowerModel* model = rig->mowerModel.get();
  ASSERT_NE(model, nullptr);
  rig->Attach(1);
  ASSERT_TRUE(model->attachment);
  EXPECT_EQ(model->attachment->name(), "StrawHat");
  rig->Attach(999);
  EXPECT_FALSE(model->attachment);
  // Every attachment of the master data has a model.
  for (const auto& a : game::DataManager::Instance().MasterAttachmentCollection()->masterList) {
    // There is no detaching in between: each call replaces the attachment of the one before.
    rig->Attach(a.id);
    EXPECT_TRUE(model->attachment) << a.assetName;
  }
}

TEST_F(RacePieces, VibrateWithoutRangeStaysPut) {
  engine::GameObject* part = engine::GameObject::Create("Engine");
  part->transform().setLocalPosition({0.0f, 0.4f, 0.0f});
  auto* v = part->AddComponent<game::Vibrate>();
  v->vibrateRange = 0.0f;
  v->vibrateSpeed = 3.0f;
  engine.Frame(1.0f / 60.0f);
  for (int i = 0; i < 5; ++i) {
    // With a range of zero the part is at its limit after each step, so the direction flips every
    // time while the height stays at exactly its starting 0.4.
    const bool before = v->directionToggle;
    v->Step(0.1f);
    EXPECT_NE(v->directionToggle, before);
    EXPECT_FLOAT_EQ(part->transform().localPosition().y, 0.4f);
  }
}

TEST_F(RacePieces, BlurIsOffAtZeroTension) {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  auto* blur = camera->gameObject()->AddComponent<game::RadialBlur>();
  // The tension also switches the component: zero disables it, and a value as small as 0.004 turns
  // it back on.
  blur->SetTension(0.0f);
  EXPECT_FALSE(blur->enabled());
  blur->SetTension(0.004f);
  EXPECT_TRUE(blur->enabled());
  EXPECT_TRUE(blur->ready);
}

}  // namespace
