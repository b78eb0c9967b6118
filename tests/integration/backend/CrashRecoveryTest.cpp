#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "backend/ApiKey.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";

// An upload the server confirmed, with the time it must still report after the restart.
struct Acked {
  int64_t userId;
  int64_t recordMs;
};

class BackendCrashRecoveryTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    database_ = TestDatabase::Create(GetParam());
    if (!database_) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
  }
  std::unique_ptr<TestDatabase> database_;
};

// A stream of registrations and record uploads from two clients is cut by SIGKILL; after a restart
// every acknowledged record is there and the ranking agrees with itself.
TEST_P(BackendCrashRecoveryTest, EveryAcknowledgedRecordSurvivesAKill) {
  auto server = std::make_unique<ServerProcess>(database_->Location(), database_->Folder() / "first.log");
  const int port = server->Port();

  std::mutex mutex;
  std::vector<Acked> acked;
  std::atomic<bool> stop{false};
  auto writer = [&](int lane) {
    ApiClient client("127.0.0.1", port, "/api", std::string(ApiKey::kDefault));
    for (int i = 0; !stop; ++i) {
      const ApiReply user = client.Post("create_user.json.php", {{"name", "w" + std::to_string(lane)}});
      // The writer ends on any reply but 200, which includes status 0 once the killed server no
      // longer answers.
      if (user.status != 200) return;
      const int64_t userId = user.json.at("user_id").get<int64_t>();
      // Few distinct times, so ties and shared buckets are part of what must come back intact.
      const int64_t recordMs = 40000 + (userId * 7919) % 500;
      const ApiReply saved = client.Post("insert_record.json.php", {{"user_id", std::to_string(userId)},
                                                                    {"name", "w" + std::to_string(lane)},
                                                                    {"record", std::to_string(recordMs)},
                                                                    {"score", "1"},
                                                                    {"track_id", "0001"},
                                                                    {"tuning_data", kTuning},
                                                                    {"replay_data", "[]"},
                                                                    {"attachment_id", "0"}});
      if (saved.status != 200) return;
      // Noted only after the reply, so a record stored just before the kill whose answer was lost
      // is missing from this list.
      std::lock_guard lock(mutex);
      acked.push_back({userId, recordMs});
    }
  };
  std::thread first(writer, 1), second(writer, 2);
  for (;;) {
    {
      // Locked only for the check, so the writers can add entries while this thread sleeps.
      std::lock_guard lock(mutex);
      if (acked.size() >= 60) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The kill comes before stop, so that it hits writers still sending. The other way round, both
  // could finish their uploads first and nothing would be interrupted.
  server->Kill();
  stop = true;
  // After both joins no thread touches acked any more, so it is read below without the lock.
  first.join();
  second.join();

  // Opens the same location as the first server, so it starts from whatever the kill left behind.
  // Its port is asked for anew below.
  server = std::make_unique<ServerProcess>(database_->Location(), database_->Folder() / "second.log");
  ApiClient client("127.0.0.1", server->Port(), "/api", std::string(ApiKey::kDefault));
  for (const Acked& record : acked) {
    const ApiReply reply = client.Post("select_user.json.php",
                                       {{"user_id", std::to_string(record.userId)}, {"track_id", "0001"}});
    // The server sends numbers as strings. A missing field reads as "" and fails the comparison.
    EXPECT_EQ(reply.json.value("record", ""), std::to_string(record.recordMs)) << "user " << record.userId;
  }

  // At most the one upload in flight per client may have landed without its acknowledgement.
  const ApiReply firstPage =
      client.Post("select_ranking.json.php", {{"user_id", "0"}, {"track_id", "0001"}, {"page", "0"}});
  const int64_t total = std::stoll(firstPage.json.at("total_num").get<std::string>());
  EXPECT_GE(total, static_cast<int64_t>(acked.size()));
  EXPECT_LE(total, static_cast<int64_t>(acked.size()) + 2);
  int64_t seen = 0;
  int64_t previous = 0;
  // Pages hold 50 entries and count from 0: a total of 120 reads pages 0, 1 and 2, a total of 100
  // only 0 and 1.
  for (int64_t page = 0; page * 50 < total; ++page) {
    const ApiReply reply = client.Post(
        "select_ranking.json.php", {{"user_id", "0"}, {"track_id", "0001"}, {"page", std::to_string(page)}});
    for (const auto& entry : reply.json.at("ranking")) {
      // Ranks restart at 1 on each page, so rank 3 on page 1 is the 53rd entry overall. Counting
      // along with seen catches gaps, repeats and entries out of order, across page borders too.
      EXPECT_EQ(entry.at("rank").get<int64_t>() + page * 50, ++seen);
      const int64_t time = std::stoll(entry.at("record").get<std::string>());
      // Equal neighbours are allowed, since two users may have the same time.
      EXPECT_GE(time, previous);
      previous = time;
    }
  }
  // The pages together must list as many entries as the first page announced.
  EXPECT_EQ(seen, total);
  server->Terminate();

  if (GetParam() == DatabaseKind::kSqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database_->Location().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The column text belongs to the statement, so it is compared before this call. The statement
    // must be finalized first, or sqlite3_close refuses with SQLITE_BUSY.
    sqlite3_finalize(check);
    sqlite3_close(db);
  }
}

// Runs the test once per database kind. GoogleTest puts the returned name into the test's name, so
// it may hold only letters, digits and underscores and must differ for each kind.
INSTANTIATE_TEST_SUITE_P(Databases, BackendCrashRecoveryTest,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) { return KindName(info.param); });

}  // namespace
}  // namespace backend::test
