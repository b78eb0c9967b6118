// Two daemons on one PostgreSQL database, as behind a load balancer: concurrent writes through
// both, then every ranking read through either agrees with one computed from the stored rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "backend/ApiKey.h"
#include "backend/PostgresConnection.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/ReplayText.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";
const std::vector<std::string> kTracks{"0001", "0002"};

struct Row {
  int64_t userId;
  int64_t recordMs;
};

// The ranking straight from the rows: best time per user and course, ties by who set it first.
std::vector<Row> RankingFromRows(const std::string& location, const std::string& track) {
  PostgresConnection db(location);
  std::vector<Row> rows;
  for (const auto& row : db.Query(
           "SELECT user_id, record_ms FROM records WHERE track_id = $1 ORDER BY record_ms, seq", {track}))
    rows.push_back({row.Int(0), row.Int(1)});
  return rows;
}

TEST(BackendMultiServerTest, TwoServersOnOneDatabaseAgreeWithTheStoredRows) {
  const auto database = TestDatabase::Create(DatabaseKind::kPostgres);
  if (!database) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
  ServerProcess first(database->Location(), database->Folder() / "first.log");
  ServerProcess second(database->Location(), database->Folder() / "second.log");
  const std::string key(ApiKey::kDefault);
  const std::vector<int> ports{first.Port(), second.Port()};

  // Users registered through both servers get distinct ids from the one database.
  constexpr int kUsers = 60;
  std::vector<int64_t> users;
  for (int i = 0; i < kUsers; ++i) {
    ApiClient client("127.0.0.1", ports[i % 2], "/api", key);
    const ApiReply reply = client.Post("create_user.json.php", {{"name", "p" + std::to_string(i)}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    users.push_back(reply.json.at("user_id").get<int64_t>());
  }
  std::sort(users.begin(), users.end());
  ASSERT_EQ(std::unique(users.begin(), users.end()), users.end());

  // Eight writers, each alternating between the servers, several runs per user and course, with
  // many equal times so the tie order matters.
  std::mutex mutex;
  std::map<std::pair<std::string, int64_t>, int64_t> best;
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < 8; ++w) {
    writers.emplace_back([&, w] {
      std::mt19937 random(static_cast<unsigned>(w));
      std::vector<std::unique_ptr<ApiClient>> clients;
      for (int port : ports) clients.push_back(std::make_unique<ApiClient>("127.0.0.1", port, "/api", key));
      for (int i = 0; i < 40; ++i) {
        const int64_t user = users[static_cast<size_t>(random() % kUsers)];
        const std::string& track = kTracks[random() % kTracks.size()];
        const int64_t recordMs = 30000 + static_cast<int64_t>(random() % 40) * 100;
        const ApiReply reply = clients[static_cast<size_t>(i % 2)]->Post(
            "insert_record.json.php",
            {{"user_id", std::to_string(user)},
             {"name", "p"},
             {"record", std::to_string(recordMs)},
             {"score", "1"},
             {"track_id", track},
             {"tuning_data", kTuning},
             {"replay_data", ReplayText(static_cast<double>(recordMs) / 1000.0 + 0.9)},
             {"attachment_id", "0"}});
        if (reply.status != 200) {
          ++failures;
          continue;
        }
        std::lock_guard lock(mutex);
        auto [it, fresh] = best.try_emplace({track, user}, recordMs);
        if (!fresh) it->second = std::min(it->second, recordMs);
      }
    });
  }
  for (auto& writer : writers) writer.join();
  ASSERT_EQ(failures, 0);

  for (const std::string& track : kTracks) {
    const std::vector<Row> rows = RankingFromRows(database->Location(), track);
    // The rows hold exactly each user's best acknowledged time.
    size_t expected = 0;
    for (const auto& [course, time] : best) expected += course.first == track;
    ASSERT_EQ(rows.size(), expected);
    for (const Row& row : rows) EXPECT_EQ(row.recordMs, best.at({track, row.userId}));

    for (int port : ports) {
      ApiClient client("127.0.0.1", port, "/api", key);
      for (size_t asking = 0; asking < rows.size(); asking += 7) {
        const ApiReply page = client.Post(
            "select_ranking.json.php",
            {{"user_id", std::to_string(rows[asking].userId)}, {"track_id", track}, {"page", "0"}});
        ASSERT_EQ(page.status, 200) << page.body;
        EXPECT_EQ(page.json.at("total_num"), std::to_string(rows.size()));
        EXPECT_EQ(page.json.at("user_ranking"), std::to_string(asking + 1)) << "port " << port;
        const Json& entries = page.json.at("ranking");
        ASSERT_EQ(entries.size(), std::min<size_t>(rows.size(), 50));
        for (size_t i = 0; i < entries.size(); ++i) {
          EXPECT_EQ(entries[i].at("user_id"), std::to_string(rows[i].userId)) << track << " rank " << i + 1;
          EXPECT_EQ(entries[i].at("record"), std::to_string(rows[i].recordMs));
        }
      }
    }
  }
}

}  // namespace
}  // namespace backend::test
