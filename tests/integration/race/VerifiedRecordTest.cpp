#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/EmbeddedServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/race/SplitTimes.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "sim/contract/ServerContract.h"
#include "sim/race/LapRule.h"
#include "sim/race/RaceBook.h"
#include "sim/race/Redrive.h"
#include "sim/replay/InputRecord.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/support/TestPaths.h"

namespace {

using backend::test::ApiClient;
using backend::test::ApiReply;
using backend::test::Fields;

constexpr char kKey[] = "verifiedrecordtestkey";
constexpr char kInitialTuning[] = R"({"speed":1,"steering":3,"accel":0})";

struct AutopilotRun {
  std::string track;  // four digits
  int64_t recordMs = 0;
  sim::InputRecord inputs;
};

// The real HTTP server on loopback, on a fresh SQLite file, re-driving runs over the shipped courses;
// the runs are the autopilot's, driven in the game's own race, one per shipped time attack.
class VerifiedRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Engine engine;
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::DataManager::ResetInstance();
    game::DataManager::Instance().Load();
    runs_ = new std::map<std::string, AutopilotRun>();
    for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList) {
      const game::AutopilotResult r = game::RunAutopilot(course.sceneName);
      if (r.cutAll || !r.finished) continue;
      AutopilotRun run;
      run.track = course.sceneName.substr(5);
      run.recordMs = static_cast<int64_t>(r.total * 1000.0f);
      run.inputs = *sim::InputRecord::Read(r.inputJson, game::contract::limit::kMaxInputSteps, nullptr);
      (*runs_)[course.sceneName] = std::move(run);
    }
    game::DataManager::ResetInstance();
  }
  static void TearDownTestSuite() {
    delete runs_;
    runs_ = nullptr;
  }

  void SetUp() override { StartServer(false); }
  void StartServer(bool requireVerified) {
    client_.reset();
    server_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    dir_ = mowrace::test::MakeTempDir("verified-record");
    backend::ServerConfig config;
    config.database = (dir_ / "records.sqlite").string();
    config.apiKey = kKey;
    config.assetsDir = mowrace::test::AssetDir().string();
    config.requireVerified = requireVerified;
    server_ = std::make_unique<backend::EmbeddedServer>(config);
    client_ = std::make_unique<ApiClient>("127.0.0.1", server_->Start(), "/api", kKey);
    ASSERT_EQ(client_->Post("create_user.json.php", {{"name", "Ann"}}).status, 200);
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  ApiReply Upload(const std::string& track, int64_t recordMs, const std::string* inputs,
                  const std::string& replay = "[]") {
    Fields fields{{"user_id", "1"},        {"name", "Ann"},       {"record", std::to_string(recordMs)},
                  {"score", "0"},          {"track_id", track},   {"tuning_data", kInitialTuning},
                  {"replay_data", replay}, {"attachment_id", "0"}};
    if (inputs != nullptr) fields.emplace_back("input_data", *inputs);
    return client_->Post("insert_record.json.php", fields);
  }

  static const AutopilotRun& Run(const std::string& scene) { return runs_->at(scene); }
  // The first course whose autopilot run sets a boost off.
  static const AutopilotRun* BoostedRun() {
    for (const auto& [scene, run] : *runs_)
      for (const auto& steps : run.inputs.runs)
        if (steps.input.Has(sim::StepInput::BOOST)) return &run;
    return nullptr;
  }

  static std::map<std::string, AutopilotRun>* runs_;
  std::filesystem::path dir_;
  std::unique_ptr<backend::EmbeddedServer> server_;
  std::unique_ptr<ApiClient> client_;
};

std::map<std::string, AutopilotRun>* VerifiedRecordTest::runs_ = nullptr;

TEST_F(VerifiedRecordTest, EveryShippedTimeAttackDrivenByTheAutopilotVerifies) {
  ASSERT_GE(runs_->size(), 15u);
  for (const auto& [scene, run] : *runs_) {
    const std::string inputs = run.inputs.Write();
    const ApiReply reply = Upload(run.track, run.recordMs, &inputs);
    EXPECT_EQ(reply.status, 200) << scene << ": " << reply.body;
    EXPECT_EQ(reply.json.value("verified", -1), 1) << scene << ": " << reply.body;
  }
}

// A machine that stutters: a frame of a quarter second now and then, longer than the fixed steps one
// frame may catch up on before. The race clock and the mower's steps must still agree, or the server
// refuses the run for a time it did not drive (and the player's clock ran while the mower stood).
TEST_F(VerifiedRecordTest, ARaceWithLongFramesStillVerifies) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  game::AutopilotOptions stutter;
  stutter.stallEvery = 45;
  stutter.stallTime = 0.25f;
  const game::AutopilotResult r = game::RunAutopilot("Track0001", stutter);
  game::DataManager::ResetInstance();
  ASSERT_TRUE(r.finished) << r.error;
  const ApiReply reply = Upload("0001", static_cast<int64_t>(r.total * 1000.0f), &r.inputJson);
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json.value("verified", -1), 1) << reply.body;
}

// One step changed: the step that set the boost off no longer does, so the run is slower than claimed.
sim::InputRecord WithoutFirstBoost(sim::InputRecord inputs) {
  sim::InputRecord changed = inputs;
  changed.runs.clear();
  bool done = false;
  for (const auto& run : inputs.runs) {
    for (uint32_t i = 0; i < run.count; ++i) {
      sim::StepInput step = run.input;
      if (!done && step.Has(sim::StepInput::BOOST)) {
        step.bits = static_cast<uint8_t>(step.bits & ~sim::StepInput::BOOST);
        done = true;
      }
      changed.Add(step);
    }
  }
  return changed;
}

TEST_F(VerifiedRecordTest, TamperedShiftedAndForeignRunsAreRefusedWithAReason) {
  ASSERT_NE(BoostedRun(), nullptr) << "no autopilot run sets a boost off";
  const AutopilotRun& run = *BoostedRun();
  const sim::InputRecord unboosted = WithoutFirstBoost(run.inputs);
  sim::InputRecord otherCourse = run.inputs;
  otherCourse.course = run.track == "0002" ? "Track0003" : "Track0002";
  sim::InputRecord otherTuning = run.inputs;
  otherTuning.tuning.speed += 1;
  sim::InputRecord halfway = run.inputs;
  halfway.runs.resize(halfway.runs.size() / 2);

  const struct {
    const char* what;
    std::string inputs;
    int64_t recordMs;
    int status;
    const char* reason;
  } cases[] = {
      {"one step flipped", unboosted.Write(), run.recordMs, 422, "not the run it came with"},
      {"claimed 0.1 s faster", run.inputs.Write(), run.recordMs - 100, 422, "claims"},
      {"claimed 0.1 s slower", run.inputs.Write(), run.recordMs + 100, 422, "claims"},
      {"inputs of another course", otherCourse.Write(), run.recordMs, 422, "driven on Track000"},
      {"inputs of other tuning", otherTuning.Write(), run.recordMs, 422, "tuning"},
      {"inputs that stop halfway", halfway.Write(), run.recordMs, 422, "never reach the goal"},
      {"inputs that are not JSON", "[[1,0]", run.recordMs, 400, "input_data"},
      {"a step with an input no mower has",
       R"({"sim":1,"course":"Track0001","mower":1,"tuning":[1,3,0],"steps":[[5,128]]})", run.recordMs, 400,
       "input"},
  };
  for (const auto& c : cases) {
    const ApiReply reply = Upload(run.track, c.recordMs, &c.inputs);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    EXPECT_NE(reply.body.find(c.reason), std::string::npos) << c.what << ": " << reply.body;
  }
  // Nothing of a refused record was kept: the course's ranking is empty.
  const ApiReply ranking =
      client_->Post("select_ranking.json.php", {{"user_id", "1"}, {"track_id", run.track}, {"page", "0"}});
  EXPECT_EQ(ranking.json.value("num", -1), 0) << ranking.body;

  // The genuine run still goes in afterwards, verified.
  const std::string inputs = run.inputs.Write();
  EXPECT_EQ(Upload(run.track, run.recordMs, &inputs).json.value("verified", -1), 1);
}

TEST_F(VerifiedRecordTest, ARecordWithPositionsButNoInputsIsStoredUnverified) {
  const AutopilotRun& run = Run("Track0002");
  const ApiReply reply = Upload(run.track, run.recordMs, nullptr);
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json.value("best", -1), 1) << reply.body;
  EXPECT_EQ(reply.json.value("verified", -1), 0) << reply.body;
}

// The ghost of a verified run is the run the server drove, whatever positions came with it: a made-up
// ghost cannot ride on a real time.
TEST_F(VerifiedRecordTest, AVerifiedRunsGhostIsTheRunTheServerDrove) {
  const AutopilotRun& run = Run("Track0004");
  const float seconds = static_cast<float>(run.recordMs) / 1000.0f;
  const std::string madeUp = game::ReplayJson::Write(
      {{0.0f, 0, {0.0f, 0.0f, 0.0f}, 0.0f, 0}, {seconds + 0.5f, 11, {5.0f, 0.0f, 5.0f}, 90.0f, 0}});
  const std::string inputs = run.inputs.Write();
  ASSERT_EQ(Upload(run.track, run.recordMs, &inputs, madeUp).json.value("verified", -1), 1);

  const sim::RaceBook book = sim::RaceBook::Load(mowrace::test::AssetDir());
  const sim::RedriveResult driven =
      sim::Redrive(*book.Find("Track0004"), run.inputs.tuning, run.inputs, true);
  const ApiReply ghost = client_->Post("select_replay_data_test.json.php", {{"user_id", "1"},
                                                                            {"track_id", run.track},
                                                                            {"player_user_id", "1"},
                                                                            {"user_name", "Ann"},
                                                                            {"ghost_option", "4"}});
  ASSERT_EQ(ghost.status, 200) << ghost.body;
  EXPECT_EQ(ghost.json.value("replay_data", std::string()), game::ReplayJson::Write(driven.path));
  EXPECT_GT(driven.path.size(), 300u);
  // Nor can one be sent on its own afterwards, however well its clock agrees with the time.
  const ApiReply attach =
      client_->Post("insert_replay_data.json.php",
                    {{"user_id", "1"}, {"course_id", "4"}, {"track_id", run.track}, {"replay_data", madeUp}});
  EXPECT_EQ(attach.status, 422) << attach.body;
  const ApiReply after = client_->Post("select_replay_data_test.json.php", {{"user_id", "1"},
                                                                            {"track_id", run.track},
                                                                            {"player_user_id", "1"},
                                                                            {"user_name", "Ann"},
                                                                            {"ghost_option", "4"}});
  EXPECT_EQ(after.json.value("replay_data", std::string()), game::ReplayJson::Write(driven.path));
  // It ends on the line, so a race against it times every checkpoint and every lap's goal, the last too.
  ASSERT_TRUE(driven.finished);
  EXPECT_EQ(static_cast<uint64_t>(driven.path.back().frame), driven.finishStep);
  const sim::RaceSetup& race = *book.Find("Track0004");
  std::array<game::SplitTimes::Box, game::SplitTimes::ZONES_PER_LAP> zones;
  const game::CourseFile::Zone* cells[] = {&race.course.points[0], &race.course.points[1],
                                           &race.course.points[2], &race.course.goal};
  for (size_t i = 0; i < zones.size(); ++i) {
    const sim::ZoneBox box = sim::ZoneBox::FromCells(*cells[i]);
    zones[i] = {box.min, box.max};
  }
  std::vector<float> times;
  std::vector<glm::vec3> points;
  for (const game::ReplayData& d : driven.path) {
    times.push_back(d.time);
    points.push_back({d.pos.x, d.pos.y, d.pos.z});
  }
  EXPECT_EQ(game::SplitTimes::Crossings(times, points, zones, race.laps).size(),
            static_cast<size_t>(race.laps) * game::SplitTimes::ZONES_PER_LAP);
}

// The ranking tells the rows apart; a server told to keep verified records only refuses the others.
TEST_F(VerifiedRecordTest, RankingsMarkUnverifiedRowsAndCanHoldVerifiedOnes) {
  const AutopilotRun& run = Run("Track0003");
  const std::string inputs = run.inputs.Write();
  ASSERT_EQ(client_->Post("create_user.json.php", {{"name", "Bob"}}).status, 200);
  ASSERT_EQ(Upload(run.track, run.recordMs, &inputs).status, 200);
  Fields bob{{"user_id", "2"},      {"name", "Bob"},         {"record", std::to_string(run.recordMs - 5000)},
             {"score", "0"},        {"track_id", run.track}, {"tuning_data", kInitialTuning},
             {"replay_data", "[]"}, {"attachment_id", "0"}};
  ASSERT_EQ(client_->Post("insert_record.json.php", bob).status, 200);
  const ApiReply ranking =
      client_->Post("select_ranking.json.php", {{"user_id", "1"}, {"track_id", run.track}, {"page", "0"}});
  ASSERT_EQ(ranking.json.value("num", -1), 2) << ranking.body;
  EXPECT_EQ(ranking.json["ranking"][0]["name"], "Bob");
  EXPECT_EQ(ranking.json["ranking"][0]["verified"], 0) << ranking.body;
  EXPECT_EQ(ranking.json["ranking"][1]["verified"], 1) << ranking.body;

  StartServer(true);
  const ApiReply refused = Upload(run.track, run.recordMs, nullptr);
  EXPECT_EQ(refused.status, 422) << refused.body;
  EXPECT_NE(refused.body.find("only verified"), std::string::npos) << refused.body;
  EXPECT_EQ(Upload(run.track, run.recordMs, &inputs).json.value("verified", -1), 1);
}

}  // namespace
