#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "backend/EmbeddedServer.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/RawConnection.h"
#include "tests/integration/backend/ReplayText.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

using Json = nlohmann::ordered_json;

// Must stay longer than 20 characters: the bad-request test sends the first 20 as a wrong key, and
// with a shorter key that would be the right one.
constexpr const char* kKey = "t3stk3yforthesuite0ab";
constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";
// Spliced into a statement unescaped, this would end it and drop the users table. The steps expect
// it back byte for byte in rankings and replays.
const std::string kSqlName = "Bob'); DROP TABLE users;--";
// Five characters, 15 bytes in UTF-8.
const std::string kJapaneseName = "芝刈りマン";

struct Step {
  std::string script;
  Fields fields;
  int status;
  // Compared whole, so an extra or missing field fails, and so does 1 against "1". ordered_json
  // objects also compare in key order, so fields are listed here in the order the server sends
  // them.
  Json reply;
};

// A complete, valid insert_record form. The bad-request test alters one field of it at a time, and
// the rankings expect the fixed score "120" back.
Fields RecordFields(const std::string& userId, const std::string& name, const std::string& record,
                    const std::string& replay, const std::string& attachment = "0",
                    const std::string& track = "0003") {
  return {
      {"user_id", userId}, {"name", name},           {"record", record},      {"score", "120"},
      {"track_id", track}, {"tuning_data", kTuning}, {"replay_data", replay}, {"attachment_id", attachment}};
}

// Option 4 picks the run of user_id, not of player_user_id: GhostFields("2", "4") has player 1,
// who has a replay, yet finds nothing until user 2 stores one. user_name is Ann in every form, so
// a reply with Bob's name shows that the name comes from the stored data.
Fields GhostFields(const std::string& userId, const std::string& option, const std::string& player = "1",
                   const std::string& track = "0003") {
  return {{"user_id", userId},
          {"track_id", track},
          {"player_user_id", player},
          {"user_name", "Ann"},
          {"ghost_option", option}};
}

class BackendHttpScriptsTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    database_ = TestDatabase::Create(GetParam());
    if (!database_) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
    ServerConfig config;
    config.database = database_->Location();
    config.apiKey = kKey;
    // 1 MiB, which the oversized replay in the bad-request test has to exceed.
    config.maxBodyBytes = 1024 * 1024;
    server_ = std::make_unique<EmbeddedServer>(config);
    // The port is known only once Start returns, so the client is built after it.
    const int port = server_->Start();
    client_ = std::make_unique<ApiClient>("127.0.0.1", port, "/api", kKey);
  }

  // Uses EXPECT, so the remaining steps still run after a mismatch. Later steps rely on what
  // earlier ones stored, so read the first failing step first; the others may only follow from it.
  void RunSteps(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      const ApiReply reply = client_->Post(step.script, step.fields);
      EXPECT_EQ(reply.status, step.status) << "step " << i << " " << step.script << ": " << reply.body;
      EXPECT_EQ(reply.json, step.reply) << "step " << i << " " << step.script << ": " << reply.body;
    }
  }

  // Members are destroyed in reverse order: the client goes first, then the server, and the
  // database last, after nothing uses it.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<EmbeddedServer> server_;
  std::unique_ptr<ApiClient> client_;
};

// Every script, in the order a few players would use them, with the exact reply each one gives:
// the JSON types matter as much as the values, because the game reads ids and times as strings.
TEST_P(BackendHttpScriptsTest, EveryScriptAnswersWithTheRepliesTheGameReads) {
  const std::string annRun = ReplayText(63.2);   // the record 62345 plus the second after the goal
  const std::string annSlow = ReplayText(71.0);  // a slower run, whose replay must not be kept
  const std::string bobRun = ReplayText(61.9);
  const Json tuning = kTuning;
  const Json message = R"({"beforeStartMessage":"hi","startMessage":"","goalMessage":"\"bye\" & <b>"})";

  RunSteps({
      {"create_user.json.php", {{"name", "Ann"}}, 200, {{"error", 0}, {"user_id", 1}}},
      {"create_user.json.php", {{"name", kSqlName}}, 200, {{"error", 0}, {"user_id", 2}}},
      {"create_user.json.php", {{"name", kJapaneseName}}, 200, {{"error", 0}, {"user_id", 3}}},
      {"insert_record.json.php",
       RecordFields("1", "Ann", "62345", annRun, "5"),
       200,
       {{"error", 0}, {"best", 1}, {"verified", 0}}},
      {"insert_record.json.php",
       RecordFields("2", kSqlName, "61000", "[]"),
       200,
       {{"error", 0}, {"best", 1}, {"verified", 0}}},
      {"insert_record.json.php",
       RecordFields("1", "Ann", "70000", annSlow, "6"),
       200,
       {{"error", 0}, {"best", 0}, {"verified", 0}}},
      {"select_ranking.json.php",
       {{"user_id", "1"}, {"track_id", "0003"}, {"page", "0"}},
       200,
       {{"error", 0},
        {"num", 2},
        {"total_num", "2"},
        {"user_ranking", "2"},
        {"ranking",
         {{{"rank", 1},
           {"name", kSqlName},
           {"record", "61000"},
           {"user_id", "2"},
           {"tuning_json", tuning},
           {"score", "120"}},
          {{"rank", 2},
           {"name", "Ann"},
           {"record", "62345"},
           {"user_id", "1"},
           {"tuning_json", tuning},
           {"score", "120"}}}}}},
      {"select_ranking.json.php",
       {{"user_id", "0"}, {"track_id", "0003"}, {"page", "1"}},
       200,
       {{"error", 0}, {"num", 0}, {"total_num", "2"}, {"user_ranking", "0"}, {"ranking", Json::array()}}},
      {"select_user.json.php",
       {{"user_id", "1"}, {"track_id", "0003"}},
       200,
       {{"error", 0}, {"user_id", "1"}, {"name", "Ann"}, {"record", "62345"}}},
      {"select_user.json.php",
       {{"user_id", "3"}, {"track_id", "0007"}},
       200,
       {{"error", 0}, {"user_id", "3"}, {"name", kJapaneseName}, {"record", "0"}}},
      {"select_user.json.php",
       {{"user_id", "99"}, {"track_id", "0003"}},
       200,
       {{"error", 1}, {"user_id", "0"}, {"name", ""}, {"record", "0"}}},
      // Own best, the automatic opponent (Bob is first but has no replay, so the top run with
      // one), the top run, and a named user without a replay.
      {"select_replay_data_test.json.php",
       GhostFields("1", "1"),
       200,
       {{"error", 0},
        {"user_id", "1"},
        {"replay_data", annRun},
        {"user_name", "Ann"},
        {"attachment_id", "5"}}},
      {"select_replay_data_test.json.php",
       GhostFields("0", "2", "2"),
       200,
       {{"error", 0},
        {"user_id", "1"},
        {"replay_data", annRun},
        {"user_name", "Ann"},
        {"attachment_id", "5"}}},
      {"select_replay_data_test.json.php",
       GhostFields("0", "3"),
       200,
       {{"error", 0},
        {"user_id", "1"},
        {"replay_data", annRun},
        {"user_name", "Ann"},
        {"attachment_id", "5"}}},
      {"select_replay_data_test.json.php",
       GhostFields("2", "4"),
       200,
       {{"error", 0}, {"user_id", "0"}, {"replay_data", nullptr}, {"user_name", ""}, {"attachment_id", "0"}}},
      {"select_replay_data_test.json.php",
       GhostFields("0", "3", "1", "0009"),
       200,
       {{"error", 0}, {"user_id", "0"}, {"replay_data", nullptr}, {"user_name", ""}, {"attachment_id", "0"}}},
      {"insert_replay_data.json.php",
       {{"user_id", "2"}, {"course_id", "3"}, {"track_id", "0003"}, {"replay_data", bobRun}},
       200,
       {{"error", 0}}},
      {"select_replay_data_test.json.php",
       GhostFields("2", "4"),
       200,
       {{"error", 0},
        {"user_id", "2"},
        {"replay_data", bobRun},
        {"user_name", kSqlName},
        {"attachment_id", "0"}}},
      {"insert_vs_record.json.php",
       {{"user_id", "3"}, {"result", "1"}, {"name", kJapaneseName}, {"tuning_json", kTuning}},
       200,
       {{"error", 0}}},
      {"insert_vs_record.json.php",
       {{"user_id", "2"}, {"result", "0"}, {"name", kSqlName}, {"tuning_json", kTuning}},
       200,
       {{"error", 0}}},
      {"select_vs_ranking.json.php",
       {{"user_id", "3"}},
       200,
       {{"error", 0},
        {"num", 1},
        {"user_ranking", "1"},
        {"ranking",
         {{{"rank", 1},
           {"name", kJapaneseName},
           {"win_count", "1"},
           {"user_id", "3"},
           {"tuning_json", tuning}}}}}},
      {"insert_user_message.json.php",
       {{"user_id", "1"}, {"name", "Ann"}, {"message_json", message.get<std::string>()}},
       200,
       {{"error", 0}}},
      {"select_user_message.json.php",
       {{"user_id", "1"}},
       200,
       {{"error", 0}, {"user_id", "1"}, {"message_json", message}}},
      {"select_user_message.json.php",
       {{"user_id", "2"}},
       200,
       {{"error", 0}, {"user_id", "2"}, {"message_json", nullptr}}},
      {"select_user_message.json.php",
       {{"user_id", "0"}},
       200,
       {{"error", 1}, {"user_id", "0"}, {"message_json", nullptr}}},
      {"insert_attachment.json.php", {{"user_id", "2"}, {"attachment_id", "7"}}, 200, {{"error", 0}}},
      {"select_attachment.json.php", {{"user_id", "2"}}, 200, {{"error", 0}, {"attachment_id", "7"}}},
      {"select_attachment.json.php", {{"user_id", "42"}}, 200, {{"error", 1}, {"attachment_id", "0"}}},
      {"get_player_data.json.php", {{"user_id", "1"}}, 200, {{"error", 0}, {"grade", 0}}},
  });
}

// Each bad request is refused with a JSON error, and none of them leaves anything behind.
TEST_P(BackendHttpScriptsTest, BadRequestsAreRefusedAndStoreNothing) {
  // User 1 must exist, or the record cases below would be refused for an unknown user instead of
  // for their own fault.
  ASSERT_EQ(client_->Post("create_user.json.php", {{"name", "Ann"}}).json,
            Json({{"error", 0}, {"user_id", 1}}));
  const std::string fine = ReplayText(63.2);
  // 1,126,400 bytes against the limit of 1,048,576. Digits need no form escaping, so the size on
  // the wire is the same.
  const std::string huge(1100 * 1024, '7');
  struct Bad {
    const char* why;
    std::string script;
    Fields fields;
    int status;
    int error;
  };
  // Each call starts from a fresh valid form, so the one change made to it is the only reason for
  // a refusal.
  auto record = [&](std::function<void(Fields&)> change) {
    Fields fields = RecordFields("1", "Ann", "62345", fine);
    change(fields);
    return fields;
  };
  // The closure keeps copies of both strings, so it doesn't depend on the arguments' lifetime. A
  // name that matches no field leaves the form valid, and the case then fails because the server
  // accepts it.
  auto set = [](const std::string& name, const std::string& value) {
    return [=](Fields& fields) {
      for (auto& field : fields) {
        if (field.first == name) field.second = value;
      }
    };
  };
  // Several cases sit just past a rule. The id of twenty nines is above even the unsigned 64-bit
  // maximum, about 1.8e19. The time 50000 ms is refused because its replay runs to 63.2 s. The
  // doubled field is appended beside the original, so the form carries record 62345 and record 1.
  const std::vector<Bad> cases{
      {"missing name", "create_user.json.php", {}, 400, 2},
      {"blank name", "create_user.json.php", {{"name", "   "}}, 400, 2},
      {"control character", "create_user.json.php", {{"name", "An\nn"}}, 400, 2},
      {"broken UTF-8", "create_user.json.php", {{"name", "An\xffn"}}, 400, 2},
      {"overlong name", "create_user.json.php", {{"name", std::string(33, 'a')}}, 400, 2},
      {"non-numeric id", "insert_record.json.php", record(set("user_id", "1x")), 400, 2},
      {"id with a space", "insert_record.json.php", record(set("user_id", " 1")), 400, 2},
      {"id that does not fit", "insert_record.json.php", record(set("user_id", "99999999999999999999")), 400,
       2},
      {"negative time", "insert_record.json.php", record(set("record", "-5")), 400, 2},
      {"short track id", "insert_record.json.php", record(set("track_id", "3")), 400, 2},
      {"track id with SQL", "insert_record.json.php", record(set("track_id", "0' OR '1'='1")), 400, 2},
      {"broken tuning", "insert_record.json.php", record(set("tuning_data", "{\"speed\":1")), 400, 2},
      {"tuning beyond the garage", "insert_record.json.php",
       record(set("tuning_data", R"({"speed":4,"steering":4,"accel":4})")), 400, 2},
      {"broken replay", "insert_record.json.php", record(set("replay_data", "[{\"time\":")), 400, 2},
      {"replay of the wrong shape", "insert_record.json.php", record(set("replay_data", R"([{"time":1.0}])")),
       400, 2},
      {"time faster than its replay", "insert_record.json.php", record(set("record", "50000")), 422, 7},
      {"oversized replay", "insert_record.json.php", record(set("replay_data", huge)), 413, 4},
      {"unknown user", "insert_record.json.php", record(set("user_id", "77")), 404, 1},
      {"field given twice", "insert_record.json.php",
       record([](Fields& f) { f.emplace_back("record", "1"); }), 400, 2},
      {"page below zero",
       "select_ranking.json.php",
       {{"user_id", "1"}, {"track_id", "0003"}, {"page", "-1"}},
       400,
       2},
      {"unknown ghost option", "select_replay_data_test.json.php", GhostFields("1", "5"), 400, 2},
      {"broken message",
       "insert_user_message.json.php",
       {{"user_id", "1"}, {"name", "Ann"}, {"message_json", R"({"startMessage":"x"})"}},
       400,
       2},
      {"replay matching no record",
       "insert_replay_data.json.php",
       {{"user_id", "1"}, {"course_id", "3"}, {"track_id", "0003"}, {"replay_data", fine}},
       422,
       7},
      {"result other than 0 or 1",
       "insert_vs_record.json.php",
       {{"user_id", "1"}, {"result", "2"}, {"name", "Ann"}, {"tuning_json", kTuning}},
       400,
       2},
      {"attachment that is not a number",
       "insert_attachment.json.php",
       {{"user_id", "1"}, {"attachment_id", "x"}},
       400,
       2},
      {"unknown script", "drop_everything.json.php", {}, 404, 6},
  };
  for (const Bad& bad : cases) {
    const ApiReply reply = client_->Post(bad.script, bad.fields);
    EXPECT_EQ(reply.status, bad.status) << bad.why << ": " << reply.body;
    // value() throws on anything but an object, so a reply that isn't one has to stop the test
    // here.
    ASSERT_TRUE(reply.json.is_object()) << bad.why << ": " << reply.body;
    // A reply without an error field reads as 0, which no case expects, so it fails too.
    EXPECT_EQ(reply.json.value("error", 0), bad.error) << bad.why << ": " << reply.body;
  }

  // The key is checked before anything else: wrong, missing, or a prefix of the right one.
  for (const std::string& key : {std::string("wrong"), std::string(kKey).substr(0, 20), std::string()}) {
    const ApiReply reply = client_->PostRaw("/api/create_user.json.php", {{"api", key}, {"name", "Eve"}});
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.json.value("error", 0), 3);
  }
  // Here the api field is absent; the loop above sends it each time.
  EXPECT_EQ(client_->PostRaw("/api/create_user.json.php", {{"name", "Eve"}}).status, 403);

  // Nothing above was stored: no record, no ranking, no vs result, no message, and the next user is 2.
  EXPECT_EQ(
      client_->Post("select_ranking.json.php", {{"user_id", "1"}, {"track_id", "0003"}, {"page", "0"}}).json,
      Json(
          {{"error", 0}, {"num", 0}, {"total_num", "0"}, {"user_ranking", "0"}, {"ranking", Json::array()}}));
  EXPECT_EQ(client_->Post("select_vs_ranking.json.php", {{"user_id", "1"}}).json.at("num"), 0);
  EXPECT_EQ(client_->Post("select_user_message.json.php", {{"user_id", "1"}}).json.at("message_json"),
            nullptr);
  EXPECT_EQ(client_->Post("select_attachment.json.php", {{"user_id", "1"}}).json.at("attachment_id"), "0");
  // Id 2 also shows that Eve, sent with a bad key, was never registered.
  EXPECT_EQ(client_->Post("create_user.json.php", {{"name", "Cat"}}).json.at("user_id"), 2);
}

TEST_P(BackendHttpScriptsTest, HealthCheckAnswersWithoutTheKey) {
  const ApiReply reply = client_->Get("/healthz");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json, Json({{"status", "ok"}}));
}

// Both databases run against the same literals, so they must agree on ids, order and JSON types.
// The name function must give distinct names of letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Databases, BackendHttpScriptsTest,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) { return KindName(info.param); });

TEST(BackendEmbeddedServerTest, AnswersUnderItsBasePathAndStopsCleanly) {
  const auto database = TestDatabase::Create(DatabaseKind::kSqlite);
  ServerConfig config;
  config.database = database->Location();
  // No leading slash and one trailing: the server must turn this into "/game/v2", as BaseUrl shows
  // below.
  config.basePath = "game/v2/";
  EmbeddedServer server(config);
  const int port = server.Start();
  EXPECT_GT(port, 0);
  EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/game/v2");

  // The config sets no apiKey, so the server expects the default one.
  ApiClient client("127.0.0.1", port, "/game/v2", std::string(ApiKey::kDefault));
  EXPECT_EQ(client.Post("create_user.json.php", {{"name", "Ann"}}).json.at("user_id"), 1);
  // The key is right, so the 404 comes from the path alone.
  ApiClient wrongBase("127.0.0.1", port, "/api", std::string(ApiKey::kDefault));
  EXPECT_EQ(wrongBase.Post("create_user.json.php", {{"name", "Ann"}}).status, 404);

  server.Stop();
  // A second Stop must return without harm.
  server.Stop();
  // Status 0 means that no HTTP reply came at all.
  EXPECT_EQ(client.Post("create_user.json.php", {{"name", "Ann"}}).status, 0);
}

// Stopping while clients come and go: the last handle to a closing connection may be the one the stop
// itself holds, and the stop must still return (it once waited on itself for good).
TEST(BackendEmbeddedServerTest, StopsWhileClientsComeAndGo) {
  const auto database = TestDatabase::Create(DatabaseKind::kSqlite);
  ServerConfig config;
  config.database = database->Location();
  // The outcome depends on timing, so the race is run 40 times with 16 connections each.
  for (int round = 0; round < 40; ++round) {
    // Shared with the detached thread below, so the server outlives this scope if Stop is still
    // running.
    auto server = std::make_shared<EmbeddedServer>(config);
    const int port = server->Start();
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 16; ++i) clients.push_back(std::make_unique<RawConnection>(port));
    std::thread leaving([&clients] {
      for (auto& c : clients) c.reset();
    });
    // A promise's future doesn't block when destroyed, while one from std::async would wait for
    // the very Stop that may hang.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([server, stopped] {
      server->Stop();
      stopped->set_value();
    }).detach();
    // The thread works on clients by reference, so it must end before the vector does.
    leaving.join();
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "Stop did not return in round " << round;
      // A stuck Stop can't be cancelled, and its thread would run on into the next rounds, so the
      // whole process ends.
      std::abort();
    }
  }
}

}  // namespace
}  // namespace backend::test
