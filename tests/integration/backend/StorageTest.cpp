#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>

#include "backend/RankBuckets.h"
#include "backend/SqlStorage.h"
#include "backend/SqliteStorage.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";
// The two raw literals join into one JSON array. Save adds the run's time after it, so each stored
// replay text shows which run it came from.
constexpr const char* kTwoSamples =
    R"([{"time":0.1,"frame":11,"pos":{"x":0.0,"y":0.0,"z":0.0},"angleY":0.0,"status":0},)"
    R"({"time":0.2,"frame":22,"pos":{"x":1.0,"y":0.0,"z":0.0},"angleY":0.0,"status":0}])";

// A course's records as the plain definition ranks them: by time, then by who set that time first.
struct PlainRun {
  int64_t userId, recordMs, order;
};

void ExpectRankedAsPlainDefinition(Storage& storage, const std::string& track, std::vector<PlainRun> runs) {
  std::sort(runs.begin(), runs.end(), [](const PlainRun& l, const PlainRun& r) {
    return l.recordMs != r.recordMs ? l.recordMs < r.recordMs : l.order < r.order;
  });
  const int64_t pastTheEnd = static_cast<int64_t>(runs.size()) / Storage::kPageSize + 1;
  for (size_t i = 0; i < runs.size(); ++i) {
    const RankingPage own = storage.Ranking(track, pastTheEnd, runs[i].userId);
    EXPECT_EQ(own.userRank, static_cast<int64_t>(i + 1))
        << "user " << runs[i].userId << " at " << runs[i].recordMs << " ms";
    EXPECT_EQ(own.total, static_cast<int64_t>(runs.size()));
  }
  for (int64_t page = 0; page < pastTheEnd; ++page) {
    const RankingPage result = storage.Ranking(track, page, 0);
    const size_t first = static_cast<size_t>(page * Storage::kPageSize);
    ASSERT_EQ(result.entries.size(), std::min<size_t>(Storage::kPageSize, runs.size() - first))
        << "page " << page;
    for (size_t i = 0; i < result.entries.size(); ++i) {
      EXPECT_EQ(result.entries[i].userId, runs[first + i].userId) << "page " << page << " row " << i;
      EXPECT_EQ(result.entries[i].rank, static_cast<int64_t>(first + i + 1));
    }
  }
}

class BackendStorageTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    database_ = TestDatabase::Create(GetParam());
    // This has to leave SetUp when there is no database, because the next line dereferences
    // database_.
    if (!database_) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
    storage_ = database_->Open();
  }

  int64_t NewUser(const std::string& name) { return storage_->CreateUser(name); }

  // Builds an upload whose other fields follow from the user id and time: user 4 with 60000 ms
  // gets the name "player4" and score 6000. That name differs from the one given to CreateUser, so
  // a test can tell which of the two the storage returns.
  SaveOutcome Save(int64_t userId, int64_t recordMs, const std::string& track = "0001",
                   bool withReplay = false, int64_t attachment = 0) {
    RecordUpload upload;
    upload.userId = userId;
    upload.name = "player" + std::to_string(userId);
    upload.recordMs = recordMs;
    upload.score = recordMs / 10;
    upload.trackId = track;
    upload.tuningJson = kTuning;
    // The text is compared as a plain string later, so the number after the array does not have to
    // be valid JSON. Without a replay the field holds an empty array and hasReplay is false.
    upload.replayJson = withReplay ? std::string(kTwoSamples) + " " + std::to_string(recordMs) : "[]";
    upload.hasReplay = withReplay;
    upload.attachmentId = attachment;
    return storage_->SaveRecord(upload);
  }

  std::vector<int64_t> UserIdsOfPage(const std::string& track, int64_t page) {
    std::vector<int64_t> ids;
    for (const auto& entry : storage_->Ranking(track, page, 0).entries) ids.push_back(entry.userId);
    return ids;
  }

  // Members are destroyed in reverse order, so storage_ closes its connection before database_
  // removes the database. Swapping these two lines would reverse that.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<Storage> storage_;
};

TEST_P(BackendStorageTest, KeepsEachUsersBestTimeAndOrdersTiesByWhoSetThemFirst) {
  const int64_t a = NewUser("a"), b = NewUser("b"), c = NewUser("c"), d = NewUser("d");
  EXPECT_EQ(Save(a, 60000), SaveOutcome::kNewBest);
  EXPECT_EQ(Save(b, 59000), SaveOutcome::kNewBest);
  EXPECT_EQ(Save(c, 59000), SaveOutcome::kNewBest);  // ties with b, set later
  EXPECT_EQ(Save(a, 61000), SaveOutcome::kNotBetter);
  EXPECT_EQ(Save(a, 60000), SaveOutcome::kNotBetter);  // an equal time is not an improvement
  EXPECT_EQ(Save(d, 58000), SaveOutcome::kNewBest);
  EXPECT_EQ(Save(b, 59000), SaveOutcome::kNotBetter);  // b keeps the earlier stamp and stays ahead of c
  EXPECT_EQ(Save(c, 57000), SaveOutcome::kNewBest);    // c improves past everybody

  // The third argument picks the user whose rank is reported in userRank, apart from the page of
  // entries. Here b is third, behind c at 57000 and d at 58000.
  const RankingPage page = storage_->Ranking("0001", 0, b);
  ASSERT_EQ(page.entries.size(), 4u);
  EXPECT_EQ(page.total, 4);
  EXPECT_EQ(page.userRank, 3);
  const std::vector<std::pair<int64_t, int64_t>> expected{{c, 57000}, {d, 58000}, {b, 59000}, {a, 60000}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(page.entries[i].rank, static_cast<int64_t>(i + 1));
    EXPECT_EQ(page.entries[i].userId, expected[i].first);
    EXPECT_EQ(page.entries[i].recordMs, expected[i].second);
  }
  EXPECT_EQ(storage_->BestRecord(a, "0001"), 60000);
  EXPECT_EQ(storage_->BestRecord(a, "0002"), std::nullopt);
  // An upload for an id that was never created is refused and must leave no row behind, so the
  // total below stays at 4.
  EXPECT_EQ(Save(12345, 1000), SaveOutcome::kUnknownUser);
  EXPECT_EQ(storage_->Ranking("0001", 0, 0).total, 4);
}

// Pages hold ranks 50p+1..50p+50, and ranks and totals must agree with a plain sort of the same
// records, also when times cluster in one millisecond span or spread across the tree's buckets.
TEST_P(BackendStorageTest, PagesAndRanksMatchASortedListAcrossPageBoundaries) {
  // The fixed seed repeats the same uploads on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  struct Run {
    // The test's own model of a user's best run. A recordMs of 0 means nothing uploaded yet, and
    // order numbers the accepted uploads so that ties can be settled as the storage settles them.
    int64_t userId, recordMs, order;
  };
  std::vector<Run> runs;
  const int kUsers = 180;
  for (int i = 0; i < kUsers; ++i) runs.push_back({NewUser("u" + std::to_string(i)), 0, 0});
  int64_t order = 0;
  // Several rounds of uploads so improvements move records between buckets.
  for (int round = 0; round < 3; ++round) {
    for (auto& run : runs) {
      // In the first round every fifth id gets one of three times: id 5 gets 61002, id 10 gets
      // 61001 and id 15 gets 61000. About 36 users thus share three values, while the rest spread
      // over a wide range.
      const int64_t time = round == 0 && run.userId % 5 == 0
                               ? 61000 + run.userId % 3  // many exact ties
                               : std::uniform_int_distribution<int64_t>(30000, 5000000)(random);
      if (run.recordMs == 0 || time < run.recordMs) {
        ASSERT_EQ(Save(run.userId, time), SaveOutcome::kNewBest);
        run.recordMs = time;
        // The number changes only with an improvement, so a user who improves into a tie ranks
        // behind those already holding that time.
        run.order = ++order;
      } else {
        ASSERT_EQ(Save(run.userId, time), SaveOutcome::kNotBetter);
      }
    }
  }
  // std::sort is not stable, but order is unique for each user, so no two runs compare equal and
  // the result is fully determined.
  std::sort(runs.begin(), runs.end(), [](const Run& l, const Run& r) {
    return l.recordMs != r.recordMs ? l.recordMs < r.recordMs : l.order < r.order;
  });

  // With 180 users this asks for pages 0 to 4: three full pages, one of 30 rows, and one past the
  // end that must be empty but still report the full total.
  for (int64_t page = 0; page <= kUsers / 50 + 1; ++page) {
    const RankingPage result =
        storage_->Ranking("0001", page, runs[static_cast<size_t>(page * 37 % kUsers)].userId);
    EXPECT_EQ(result.total, kUsers);
    const size_t first = static_cast<size_t>(page * 50);
    // The sizes are unsigned, so the check for a page past the end must come first: on page 4, 180
    // - 200 would wrap to a huge number.
    const size_t expectedCount = first >= runs.size() ? 0 : std::min<size_t>(50, runs.size() - first);
    ASSERT_EQ(result.entries.size(), expectedCount) << "page " << page;
    for (size_t i = 0; i < expectedCount; ++i) {
      EXPECT_EQ(result.entries[i].userId, runs[first + i].userId) << "page " << page << " row " << i;
      EXPECT_EQ(result.entries[i].rank, static_cast<int64_t>(first + i + 1));
    }
  }
  // The rank must be right even when the user is not on the requested page: index 56 has rank 57,
  // which lies on page 1, while page 0 is fetched.
  for (size_t i = 0; i < runs.size(); i += 7) {
    EXPECT_EQ(storage_->Ranking("0001", 0, runs[i].userId).userRank, static_cast<int64_t>(i + 1));
  }
  // Tracks are ranked separately, and a userRank of 0 means the user has no record on this one.
  EXPECT_EQ(storage_->Ranking("0002", 0, runs[0].userId).total, 0);
  EXPECT_EQ(storage_->Ranking("0002", 0, runs[0].userId).userRank, 0);
}

TEST_P(BackendStorageTest, GhostChoicesPickTheExpectedRun) {
  const int64_t top = NewUser("top"), second = NewUser("second"), noReplay = NewUser("plain"),
                me = NewUser("me"), stranger = NewUser("stranger");
  Save(top, 50000, "0001", true, 3);
  Save(second, 51000, "0001", true);
  Save(noReplay, 52000, "0001", false);  // ranked just above me, but has nothing to race against
  Save(me, 53000, "0001", true);

  // Returns the id of the replay's owner, or 0 when no replay was found, so each case below fits
  // in one comparison.
  auto owner = [&](GhostChoice choice, int64_t user) -> int64_t {
    const auto replay = storage_->FindReplay("0001", choice, user);
    return replay ? replay->userId : 0;
  };
  EXPECT_EQ(owner(GhostChoice::kOwnBest, me), me);
  // The run directly above is passed over because it has no replay, so the search goes on from
  // rank 3 to rank 2.
  EXPECT_EQ(owner(GhostChoice::kJustAbove, me), second);
  EXPECT_EQ(owner(GhostChoice::kJustAbove, second), top);
  EXPECT_EQ(owner(GhostChoice::kJustAbove, top), top);       // first place races the top run
  EXPECT_EQ(owner(GhostChoice::kJustAbove, stranger), top);  // so does an unranked player
  EXPECT_EQ(owner(GhostChoice::kTop, 0), top);
  EXPECT_EQ(owner(GhostChoice::kNamedUser, second), second);
  // A named user gets no substitute: without a replay of their own the answer is empty, unlike
  // kJustAbove, which falls back to the top run.
  EXPECT_EQ(owner(GhostChoice::kNamedUser, noReplay), 0);
  EXPECT_EQ(owner(GhostChoice::kNamedUser, stranger), 0);

  const auto replay = storage_->FindReplay("0001", GhostChoice::kTop, 0);
  ASSERT_TRUE(replay);
  // The name comes from the upload, not from the "top" given to CreateUser.
  EXPECT_EQ(replay->userName, "player" + std::to_string(top));
  EXPECT_EQ(replay->attachmentId, 3);
  EXPECT_EQ(replay->replayJson, std::string(kTwoSamples) + " 50000");
  EXPECT_FALSE(storage_->FindReplay("0009", GhostChoice::kTop, 0));
}

TEST_P(BackendStorageTest, KeepsOnlyTheReplayOfTheBestRun) {
  const int64_t me = NewUser("me");
  Save(me, 60000, "0001", true);
  Save(me, 61000, "0001", true);  // slower: its replay must not replace the best run's
  EXPECT_EQ(storage_->FindReplay("0001", GhostChoice::kOwnBest, me)->replayJson,
            std::string(kTwoSamples) + " 60000");
  Save(me, 59000, "0001", false);  // a better run without samples: no stale ghost of the old run
  EXPECT_FALSE(storage_->FindReplay("0001", GhostChoice::kOwnBest, me));

  // A separately sent replay joins the best run only when that run's time is in the given window.
  EXPECT_FALSE(storage_->AttachReplay(me, "0001", "[1]", 60000, 62000));
  EXPECT_FALSE(storage_->AttachReplay(me, "0002", "[1]", 0, 100000));
  // The best run is now 59000, so the window from 60000 to 62000 misses it and the one from 58000
  // to 60000 covers it. The call for track 0002 fails despite its wide window, because there is no
  // run there to join.
  EXPECT_TRUE(storage_->AttachReplay(me, "0001", "[2]", 58000, 60000));
  EXPECT_EQ(storage_->FindReplay("0001", GhostChoice::kOwnBest, me)->replayJson, "[2]");
}

TEST_P(BackendStorageTest, CountsOnlineWinsPerUser) {
  const int64_t a = NewUser("a"), b = NewUser("b"), c = NewUser("c"), loser = NewUser("loser");
  EXPECT_TRUE(storage_->AddVsResult(b, true, "b", kTuning));
  EXPECT_TRUE(storage_->AddVsResult(a, true, "a", kTuning));
  // The second win brings a new name and tuning, and the ranking must show these instead of the
  // first ones.
  EXPECT_TRUE(storage_->AddVsResult(a, true, "a2", R"({"speed":2,"steering":3,"accel":0})"));
  EXPECT_TRUE(storage_->AddVsResult(c, true, "c", kTuning));
  EXPECT_TRUE(storage_->AddVsResult(b, false, "b", kTuning));  // a loss does not move b behind c
  EXPECT_TRUE(storage_->AddVsResult(loser, false, "loser", kTuning));
  EXPECT_FALSE(storage_->AddVsResult(9999, true, "ghost", kTuning));

  const VsRankingPage page = storage_->VsRanking(c);
  // Only users with at least one win are listed, so loser is absent and has rank 0 below. Users b
  // and c have one win each, and b leads because that win came first.
  ASSERT_EQ(page.entries.size(), 3u);
  EXPECT_EQ(page.entries[0].userId, a);
  EXPECT_EQ(page.entries[0].winCount, 2);
  EXPECT_EQ(page.entries[0].name, "a2");
  EXPECT_EQ(page.entries[0].tuningJson, R"({"speed":2,"steering":3,"accel":0})");
  EXPECT_EQ(page.entries[1].userId, b);
  EXPECT_EQ(page.entries[2].userId, c);
  EXPECT_EQ(page.userRank, 3);
  EXPECT_EQ(storage_->VsRanking(loser).userRank, 0);
}

TEST_P(BackendStorageTest, StoresMessagesAndAttachmentsPerUser) {
  const int64_t me = NewUser("me");
  EXPECT_EQ(storage_->FindUser(me)->messageJson, std::nullopt);
  // The quote and the SQL in this text must come back unchanged, which shows that the storage
  // treats it as data and not as part of a statement.
  EXPECT_TRUE(storage_->SaveMessage(me, "renamed", R"({"a":"'; DROP TABLE users; --"})"));
  EXPECT_TRUE(storage_->SaveAttachment(me, 17));
  // The database started empty and me is its only user, so me + 1 is an unknown id. Both saves
  // must fail without creating that user, as the last check confirms.
  EXPECT_FALSE(storage_->SaveMessage(me + 1, "x", "{}"));
  EXPECT_FALSE(storage_->SaveAttachment(me + 1, 1));
  const auto user = storage_->FindUser(me);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->name, "renamed");
  EXPECT_EQ(user->messageJson, R"({"a":"'; DROP TABLE users; --"})");
  EXPECT_EQ(user->attachmentId, 17);
  EXPECT_FALSE(storage_->FindUser(me + 1));
}

TEST_P(BackendStorageTest, ReopeningKeepsDataAndSchemaVersion) {
  const int64_t me = NewUser("me");
  Save(me, 42000, "0005", true);
  // Closing the first storage before opening the second makes sure the checks read what was kept
  // in the database, not what one object held in memory.
  storage_.reset();
  storage_ = database_->Open();
  EXPECT_EQ(storage_->BestRecord(me, "0005"), 42000);
  // SchemaVersion is reached through SqlStorage, not Storage. The reference cast throws if the
  // opened storage is of another kind, which fails the test.
  EXPECT_EQ(dynamic_cast<SqlStorage&>(*storage_).SchemaVersion(), SqlStorage::kSchemaVersion);
  EXPECT_GT(storage_->CreateUser("next"), me);  // ids are never handed out twice
  EXPECT_TRUE(storage_->Ping());
}

// The written pages a storage keeps must always read as a fresh page would: after a new best on the
// course, after a player's rename (a record not better than the old one, a message), and after a write
// through another server on the same database.
TEST_P(BackendStorageTest, KeptRankingPagesFollowEveryChangeOfTheCourse) {
  const RankingPageWriter write = [](std::span<const RankingEntry> entries, int64_t page) {
    std::string out = "page " + std::to_string(page) + ":";
    for (const auto& e : entries)
      out += " " + std::to_string(e.rank) + "." + e.name + "@" + std::to_string(e.recordMs);
    return out;
  };
  const auto expectFresh = [&](Storage& storage, const std::string& track, int64_t page, int64_t asking,
                               const char* after) {
    SCOPED_TRACE(after);
    const RankingPage fresh = storage.Ranking(track, page, asking);
    const WrittenRanking kept = storage.WrittenRankingPageOf(track, page, asking, write);
    EXPECT_EQ(kept.page->text, write(fresh.entries, page));
    EXPECT_EQ(kept.page->count, fresh.entries.size());
    EXPECT_EQ(kept.total, fresh.total);
    EXPECT_EQ(kept.userRank, fresh.userRank);
  };
  const int64_t a = NewUser("a"), b = NewUser("b"), c = NewUser("c");
  expectFresh(*storage_, "0001", 0, a, "an empty course");
  Save(a, 60000);
  Save(b, 61000, "0002");
  expectFresh(*storage_, "0001", 0, a, "the first record");
  expectFresh(*storage_, "0002", 0, b, "the other course");
  Save(b, 59000);
  expectFresh(*storage_, "0001", 0, a, "a new best ahead of the kept page's first");
  expectFresh(*storage_, "0001", 0, b, "the same page for another asking player");

  RecordUpload slower;
  slower.userId = a;
  slower.name = "renamed a";
  slower.recordMs = 65000;
  slower.trackId = "0001";
  slower.tuningJson = kTuning;
  slower.replayJson = "[]";
  ASSERT_EQ(storage_->SaveRecord(slower), SaveOutcome::kNotBetter);
  expectFresh(*storage_, "0001", 0, a, "a rename through a record that is not better");
  ASSERT_TRUE(storage_->SaveMessage(b, "renamed b", "{}"));
  expectFresh(*storage_, "0001", 0, a, "a rename through a message");

  const auto other = database_->Open();
  ASSERT_TRUE(other->SaveMessage(c, "c", "{}"));
  RecordUpload elsewhere;
  elsewhere.userId = c;
  elsewhere.name = "c on the other server";
  elsewhere.recordMs = 58000;
  elsewhere.trackId = "0001";
  elsewhere.tuningJson = kTuning;
  elsewhere.replayJson = "[]";
  ASSERT_EQ(other->SaveRecord(elsewhere), SaveOutcome::kNewBest);
  expectFresh(*storage_, "0001", 0, c, "a new best through another server");
  ASSERT_TRUE(other->SaveMessage(c, "c renamed there", "{}"));
  expectFresh(*storage_, "0001", 0, a, "a rename through another server");
  expectFresh(*storage_, "0001", 1, a, "a page past the end");
}

// Many records on one millisecond, some of which improve away and leave gaps in the arrival order,
// then more arrivals on it: every player's rank and every page (pages that start inside the ties
// included) must read as the plain definition says, for a few ties and for ties past the tie tree's
// spans of 16 and of 256 arrivals.
TEST_P(BackendStorageTest, RanksAmongManyTiesMatchThePlainDefinition) {
  struct Case {
    const char* track;
    int tied;      // records set on the busy millisecond
    int leaving;   // of those, how many improve to a faster time afterwards
    int arriving;  // records set on it after that
  };
  const Case cases[] = {
      {"0101", 3, 1, 2},
      {"0102", 40, 12, 9},
      {"0103", 300, 70, 45},
  };
  constexpr int64_t kBusy = 61000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    std::vector<PlainRun> runs;
    int64_t order = 0;
    const auto set = [&](size_t index, int64_t recordMs) {
      ASSERT_EQ(Save(runs[index].userId, recordMs, c.track), SaveOutcome::kNewBest);
      runs[index].recordMs = recordMs;
      runs[index].order = ++order;
    };
    const auto newPlayer = [&] {
      runs.push_back({NewUser("p"), 0, 0});
      return runs.size() - 1;
    };
    // Neighbours on the milliseconds and spans around the busy one.
    for (int64_t t : {int64_t{kBusy - 4097}, int64_t{kBusy - 64}, int64_t{kBusy - 1}, int64_t{kBusy - 1},
                      int64_t{kBusy + 1}, int64_t{kBusy + 64}})
      set(newPlayer(), t);
    std::vector<size_t> tied;
    for (int i = 0; i < c.tied; ++i) {
      tied.push_back(newPlayer());
      set(tied.back(), kBusy);
    }
    // The first, the last and others spread over the arrival order leave, some onto a neighbour's
    // millisecond (so it gains ties too).
    for (int i = 0; i < c.leaving; ++i) {
      const size_t pick = c.leaving == 1 ? 0 : static_cast<size_t>(i) * (tied.size() - 1) / (c.leaving - 1);
      set(tied[pick], kBusy - 1 - i % 3);
    }
    // New players arrive, and two neighbours who were slower improve onto the busy millisecond.
    for (int i = 0; i < c.arriving; ++i) set(i == c.arriving / 2 ? 4 : newPlayer(), kBusy);
    set(5, kBusy);
    ExpectRankedAsPlainDefinition(*storage_, c.track, runs);
  }
}

// A database an older server wrote (schema 4: ties ordered by their order stamps alone) ranks the
// same after the upgrade, and new ties and improvements on it rank right too. The stamps are handed
// out in a shuffled order, so the upgrade must order ties by them, not by the rows' places.
TEST_P(BackendStorageTest, UpgradingASchemaFourDatabaseKeepsItsRankingOrder) {
  const auto old = TestDatabase::Create(GetParam());
  old->OpenAtSchemaVersion(4).reset();
  std::vector<PlainRun> runs;
  {
    const auto db = old->Connect();
    db->BeginWrite();
    const std::string nextOrder =
        GetParam() == DatabaseKind::kSqlite
            ? "UPDATE counters SET value = value + 1 WHERE name = 'set_order' RETURNING value"
            : "SELECT nextval('set_order')";
    std::vector<int64_t> stamps;
    for (int i = 0; i < 60; ++i) stamps.push_back(db->Query(nextOrder).at(0).Int(0));
    std::shuffle(stamps.begin(), stamps.end(), std::mt19937(11));
    std::map<RankBuckets::Node, int64_t> counts;
    for (int i = 0; i < 60; ++i) {
      const int64_t userId =
          db->Query("INSERT INTO users (name) VALUES ($1) RETURNING id", {"old" + std::to_string(i)})
              .at(0)
              .Int(0);
      const int64_t recordMs = i < 40 ? 61000 : 61001 + i % 3;  // 40 ties on one millisecond
      db->Query(
          "INSERT INTO records (track_id, user_id, record_ms, seq, score, tuning_json, has_replay, name, "
          "verified) "
          "VALUES ('0001', $1, $2, $3, 0, $4, 0, $5, 0)",
          {userId, recordMs, stamps[static_cast<size_t>(i)], std::string(kTuning),
           "old" + std::to_string(i)});
      for (const auto& node : RankBuckets::Ancestors(recordMs)) ++counts[node];
      runs.push_back({userId, recordMs, stamps[static_cast<size_t>(i)]});
    }
    for (const auto& [node, n] : counts) {
      db->Query("INSERT INTO rank_buckets (track_id, level, bucket, n) VALUES ('0001', $1, $2, $3)",
                {int64_t{node.level}, node.bucket, n});
    }
    db->Query("INSERT INTO course_versions (track_id, version) VALUES ('0001', 1)");
    db->Query("UPDATE schema_version SET version = 4");
    db->Commit();
  }

  storage_ = old->Open();
  EXPECT_EQ(dynamic_cast<SqlStorage&>(*storage_).SchemaVersion(), SqlStorage::kSchemaVersion);
  ExpectRankedAsPlainDefinition(*storage_, "0001", runs);

  // After the upgrade: some of the old ties improve, and new players join the busy millisecond.
  int64_t order = 1000;
  for (size_t i = 0; i < 40; i += 7) {
    ASSERT_EQ(Save(runs[i].userId, 60990), SaveOutcome::kNewBest);
    runs[i] = {runs[i].userId, 60990, ++order};
  }
  for (int i = 0; i < 20; ++i) {
    const int64_t userId = NewUser("new");
    ASSERT_EQ(Save(userId, i % 2 == 0 ? 61000 : 60990), SaveOutcome::kNewBest);
    runs.push_back({userId, i % 2 == 0 ? 61000 : 60990, ++order});
  }
  ExpectRankedAsPlainDefinition(*storage_, "0001", runs);
  storage_.reset();  // before its database goes
}

// Runs each TEST_P above once per database kind. The generator's result becomes part of the test
// name, so KindName must return distinct names made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Databases, BackendStorageTest,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) { return KindName(info.param); });

TEST(BackendSqliteStorageTest, RefusesADatabaseWrittenByANewerServer) {
  const auto database = TestDatabase::Create(DatabaseKind::kSqlite);
  { SqliteStorage storage(database->Location()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database->Location().c_str(), &db), SQLITE_OK);
  // The storage opened in the block above has created the schema and closed again, so there is a
  // version row to overwrite.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // Running old code on a newer schema could corrupt it; the server must refuse to start instead.
  EXPECT_THROW(SqliteStorage storage(database->Location()), SqlError);
}

}  // namespace
}  // namespace backend::test
