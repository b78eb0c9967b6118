// Two daemons on one PostgreSQL that is stopped and started again under them while players write
// through both: the health check says 503 only while the database is gone, both serve again within
// seconds of its return, and every write they acknowledged is in the database.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "backend/ApiKey.h"
#include "backend/PostgresConnection.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/PrivatePostgres.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kKey(ApiKey::kDefault);
constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";

struct Acked {
  int64_t userId;
  int64_t recordMs;
};

// Writers on both servers, each registering a player and setting one record after another, keeping
// what was acknowledged with 200 and counting what was refused.
class Writers {
 public:
  Writers(const std::vector<int>& ports, int perServer) {
    for (int port : ports)
      for (int i = 0; i < perServer; ++i) threads_.emplace_back([this, port, i] { Write(port, i); });
  }
  ~Writers() { Stop(); }
  void Stop() {
    stop_ = true;
    for (auto& thread : threads_)
      if (thread.joinable()) thread.join();
  }
  std::vector<Acked> Acknowledged() {
    std::lock_guard lock(mutex_);
    return acked_;
  }
  int Refused() const { return refused_; }

 private:
  void Write(int port, int lane) {
    ApiClient client("127.0.0.1", port, "/api", kKey);
    while (!stop_) {
      const ApiReply user = client.Post("create_user.json.php", {{"name", "w" + std::to_string(lane)}});
      if (user.status != 200) {
        ++refused_;
        std::this_thread::sleep_for(20ms);
        continue;
      }
      const int64_t userId = user.json.at("user_id").get<int64_t>();
      const int64_t recordMs = 40000 + (userId * 7919) % 900;
      const ApiReply saved = client.Post("insert_record.json.php", {{"user_id", std::to_string(userId)},
                                                                    {"name", "w"},
                                                                    {"record", std::to_string(recordMs)},
                                                                    {"score", "1"},
                                                                    {"track_id", "0003"},
                                                                    {"tuning_data", kTuning},
                                                                    {"replay_data", "[]"},
                                                                    {"attachment_id", "0"}});
      if (saved.status != 200) {
        // Refused is refused: the player's game keeps the record and may send it again.
        ++refused_;
        continue;
      }
      std::lock_guard lock(mutex_);
      acked_.push_back({userId, recordMs});
    }
  }

  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<int> refused_{0};
  std::mutex mutex_;
  std::vector<Acked> acked_;
};

int Health(int port) {
  return ApiClient("127.0.0.1", port, "/api", kKey).Get("/healthz").status;
}

TEST(BackendDatabaseRestartTest, ServersRecoverWithinSecondsAndLoseNoAcknowledgedWrite) {
  const std::string binaries = PrivatePostgres::FindBinaries();
  if (binaries.empty())
    MOWRACE_SKIP_UNLESS_REQUIRED("no PostgreSQL server binaries under /usr/lib/postgresql");
  PrivatePostgres database(binaries);
  database.Start();
  const auto logs = mowrace::test::MakeTempDir("mowrace-restart-logs");
  ServerProcess first(database.Url(), logs / "first.log");
  ServerProcess second(database.Url(), logs / "second.log");
  const std::vector<int> ports{first.Port(), second.Port()};

  Writers writers(ports, 2);
  auto waitForAcks = [&](size_t count) {
    const auto until = Clock::now() + 30s;
    while (writers.Acknowledged().size() < count && Clock::now() < until) std::this_thread::sleep_for(5ms);
    return writers.Acknowledged().size() >= count;
  };
  ASSERT_TRUE(waitForAcks(40));

  // Twice, as a clean shutdown and as a crash: each cuts the servers' connections under them.
  for (const std::string mode : {"fast", "immediate"}) {
    database.Stop(mode);
    std::this_thread::sleep_for(500ms);
    for (int port : ports) EXPECT_EQ(Health(port), 503) << "database stopped (" << mode << ")";
    const size_t ackedWhileDown = writers.Acknowledged().size();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(writers.Acknowledged().size(), ackedWhileDown) << "a write acknowledged with no database";

    database.Start();
    const auto back = Clock::now();
    std::vector<bool> healthy(ports.size(), false);
    while (Clock::now() - back < 10s) {
      for (size_t i = 0; i < ports.size(); ++i) healthy[i] = healthy[i] || Health(ports[i]) == 200;
      if (std::all_of(healthy.begin(), healthy.end(), [](bool h) { return h; })) break;
      std::this_thread::sleep_for(20ms);
    }
    const auto healthyAfter = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - back);
    const size_t before = writers.Acknowledged().size();
    ASSERT_TRUE(waitForAcks(before + 20)) << "writes do not go through again (" << mode << ")";
    const auto writingAfter = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - back);
    std::cerr << "after a restart (" << mode << "): both healthy in " << healthyAfter.count()
              << " ms, 20 more writes acknowledged in " << writingAfter.count() << " ms\n";
    EXPECT_LT(healthyAfter, 5s) << mode;
    EXPECT_LT(writingAfter, 5s) << mode;
  }
  writers.Stop();
  EXPECT_GT(writers.Refused(), 0) << "the outage was never seen by a writer";

  // Every acknowledged record is in the database, as acknowledged.
  PostgresConnection db(database.Url());
  for (const Acked& record : writers.Acknowledged()) {
    const auto rows =
        db.Query("SELECT record_ms FROM records WHERE track_id = '0003' AND user_id = $1", {record.userId});
    ASSERT_EQ(rows.size(), 1u) << "acknowledged record of user " << record.userId << " is missing";
    EXPECT_EQ(rows[0].Int(0), record.recordMs);
  }
}

}  // namespace
}  // namespace backend::test
