// The room services' directory in both databases: who is handed out, in which order, and who not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/Storage.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;  // an announcement's time, in ms
constexpr int64_t kLiveSince = kNow - 4000;

class BackendRoomDirectoryTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    database_ = TestDatabase::Create(GetParam());
    if (!database_) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
    storage_ = database_->Open();
  }

  void Announce(const std::string& address, int64_t players, int64_t capacity, int64_t waiting = 0,
                int64_t at = kNow) {
    storage_->AnnounceRoomService({address, players, /*rooms=*/(players + 1) / 2, capacity, waiting}, at);
  }

  std::vector<std::string> Take(int times, int64_t liveSince = kLiveSince) {
    std::vector<std::string> handed;
    for (int i = 0; i < times; ++i)
      handed.push_back(storage_->TakeRoomService(liveSince, liveSince + 4000).value_or("none"));
    return handed;
  }

  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<Storage> storage_;
};

TEST_P(BackendRoomDirectoryTest, HandsOutPairsToOneServiceAndSpreadsThePairsOverTheFleet) {
  Announce("10.0.0.1:7350", 0, 100);
  Announce("10.0.0.2:7350", 0, 100);
  Announce("10.0.0.3:7350", 0, 100);
  EXPECT_EQ(Take(8),
            (std::vector<std::string>{"10.0.0.1:7350", "10.0.0.1:7350", "10.0.0.2:7350", "10.0.0.2:7350",
                                      "10.0.0.3:7350", "10.0.0.3:7350", "10.0.0.1:7350", "10.0.0.1:7350"}));
}

TEST_P(BackendRoomDirectoryTest, ChoosesByTheLatestAnnouncement) {
  struct Case {
    const char* what;
    std::vector<std::vector<int64_t>> services;  // players, capacity, waiting, age in ms
    std::string handed;
  };
  const std::vector<Case> cases{
      {"the least loaded by share of capacity",
       {{50, 100, 0, 0}, {30, 40, 0, 0}, {20, 100, 0, 0}},
       "10.0.0.3:7350"},
      {"one with a waiting player before an emptier one", {{60, 100, 1, 0}, {0, 100, 0, 0}}, "10.0.0.1:7350"},
      {"a full service never", {{100, 100, 1, 0}, {99, 100, 0, 0}}, "10.0.0.2:7350"},
      {"nothing when every service is full", {{10, 10, 0, 0}}, "none"},
      {"a service silent past the live time never", {{0, 100, 1, 4001}, {90, 100, 0, 3999}}, "10.0.0.2:7350"},
      {"nothing when every service has gone silent", {{0, 100, 0, 10000}}, "none"},
  };
  // Each case an hour after the one before, so the services of earlier cases are long silent.
  int64_t now = kNow;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    now += 3'600'000;
    for (size_t i = 0; i < c.services.size(); ++i) {
      const auto& s = c.services[i];
      Announce("10.0.0." + std::to_string(i + 1) + ":7350", s[0], s[1], s[2], now - s[3]);
    }
    EXPECT_EQ(Take(1, now - 4000), std::vector<std::string>{c.handed});
  }
}

TEST_P(BackendRoomDirectoryTest, AnAnnouncementReplacesThePlayersHandedOutSinceTheLastOne) {
  Announce("10.0.0.1:7350", 0, 4);
  EXPECT_EQ(Take(5), (std::vector<std::string>{"10.0.0.1:7350", "10.0.0.1:7350", "10.0.0.1:7350",
                                               "10.0.0.1:7350", "none"}));
  // An announcement sent before the four could arrive changes nothing; a later one says two of the
  // four never came, and the service has room again.
  Announce("10.0.0.1:7350", 0, 4, 0, kNow + 100);
  EXPECT_EQ(Take(1, kLiveSince + 100), std::vector<std::string>{"none"});
  Announce("10.0.0.1:7350", 2, 4, 0, kNow + Storage::kHandoutSettleMs + 1);
  EXPECT_EQ(Take(3, kLiveSince + Storage::kHandoutSettleMs + 1),
            (std::vector<std::string>{"10.0.0.1:7350", "10.0.0.1:7350", "none"}));
}

TEST_P(BackendRoomDirectoryTest, PlayersWhoLeftDoNotPileUpWhileSearchersKeepComing) {
  // A search every three tenths of the handout window, each pair leaving again before the service's
  // next announcement: the service never reads more than its announcement plus one window of handouts.
  int64_t now = kNow;
  Announce("10.0.0.1:7350", 0, 10, 0, now);
  for (int i = 0; i < 40; ++i) {
    now += Storage::kHandoutSettleMs * 3 / 10;
    ASSERT_EQ(storage_->TakeRoomService(now - 2 * Storage::kHandoutSettleMs, now).value_or("none"),
              "10.0.0.1:7350")
        << "search " << i;
    if (i % 2 == 1) Announce("10.0.0.1:7350", 0, 10, 0, now + 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, BackendRoomDirectoryTest,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) { return KindName(info.param); });

}  // namespace
}  // namespace backend::test
