#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/SqlConnection.h"
#include "backend/Storage.h"

namespace backend {

// What differs between the SQL databases; the statements themselves are shared.
struct SqlDialect {
  // migrations[i] brings the schema from version i to i + 1.
  std::vector<std::string> migrations;
  // Run first in the migration transaction so two servers starting together take turns.
  std::string migrationLock;
  // Returns one row with the next value of the order in which records were set.
  std::string nextOrder;
};

// One finished run to load in bulk (importing an old ranking, filling a benchmark).
struct ImportedRun {
  std::string name;
  int64_t recordMs = 0;
  int64_t score = 0;
  std::string tuningJson;
};

// Storage over any SqlConnection: a small pool of connections, one transaction per call.
class SqlStorage : public Storage {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<SqlConnection>()>;

  static constexpr int kSchemaVersion = 5;

  SqlStorage(ConnectionFactory factory, SqlDialect dialect, size_t poolSize);
  ~SqlStorage() override;

  int64_t CreateUser(const std::string& name) override;
  std::optional<UserInfo> FindUser(int64_t userId) override;
  std::optional<int64_t> BestRecord(int64_t userId, const std::string& trackId) override;
  SaveOutcome SaveRecord(const RecordUpload& upload) override;
  RankingPage Ranking(const std::string& trackId, int64_t page, int64_t askingUserId) override;
  // Written pages are kept per course and page, as of the course's version and the players' names.
  WrittenRanking WrittenRankingPageOf(const std::string& trackId, int64_t page, int64_t askingUserId,
                                      const RankingPageWriter& write) override;
  bool AttachReplay(int64_t userId, const std::string& trackId, const std::string& replayJson,
                    int64_t recordFromMs, int64_t recordToMs) override;
  std::optional<StoredReplay> FindReplay(const std::string& trackId, GhostChoice choice,
                                         int64_t userId) override;
  bool AddVsResult(int64_t userId, bool won, const std::string& name, const std::string& tuningJson) override;
  VsRankingPage VsRanking(int64_t askingUserId) override;
  bool SaveMessage(int64_t userId, const std::string& name, const std::string& messageJson) override;
  bool SaveAttachment(int64_t userId, int64_t attachmentId) override;
  void AnnounceRoomService(const RoomServiceAnnouncement& announcement, int64_t nowMs) override;
  std::optional<std::string> TakeRoomService(int64_t seenSinceMs, int64_t nowMs) override;
  bool Ping() override;

  // Registers one new user per run and ranks the runs on the course, all in one transaction.
  void ImportRuns(const std::string& trackId, const std::vector<ImportedRun>& runs);
  // The same for `count` runs made one at a time (a large import need not be held in memory at once).
  void ImportRuns(const std::string& trackId, int64_t count,
                  const std::function<ImportedRun(int64_t index)>& runAt);

  int SchemaVersion();

  // The levels above single milliseconds of one course's count tree, as of one course version.
  struct CourseCounts;

 private:
  class Lease;
  friend class Lease;

  // A pooled connection, or a new one. `reused` says it came from the pool, where it may have lost
  // its database while it waited. Throws DatabaseUnavailable without trying while a failed connect
  // is backing off.
  std::unique_ptr<SqlConnection> Acquire(bool* reused = nullptr);
  void Release(std::unique_ptr<SqlConnection> connection);
  // Closes every idle connection: one found broken means the database went away under all of them.
  void DropIdle();
  void Migrate();

  template <typename F>
  auto Transaction(bool write, F&& work);
  template <typename F>
  auto Write(F&& work) {
    return Transaction(true, std::forward<F>(work));
  }
  template <typename F>
  auto Read(F&& work) {
    return Transaction(false, std::forward<F>(work));
  }

  std::shared_ptr<const CourseCounts> CountsFor(SqlConnection& db, const std::string& trackId,
                                                int64_t version);

  ConnectionFactory factory_;
  SqlDialect dialect_;
  size_t poolSize_;
  size_t open_ = 0;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  // After a failed connect no new one is tried before `retryAt_`; the wait doubles with each failure
  // up to a second, so a database coming back is in use again within a second of accepting.
  std::chrono::steady_clock::time_point retryAt_;
  std::chrono::milliseconds backoff_{0};
  std::string lastConnectError_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::mutex countsMutex_;
  std::unordered_map<std::string, std::shared_ptr<const CourseCounts>> counts_;
  // The written pages of each course, all of one course version and names version.
  struct WrittenPages {
    int64_t courseVersion = 0;
    int64_t namesVersion = 0;
    std::unordered_map<int64_t, std::shared_ptr<const WrittenRankingPage>> pages;
    size_t bytes = 0;
  };
  // The text of every page of a million-record course fits (about 7 kB a page).
  static constexpr size_t kWrittenPagesBudget = size_t{192} << 20;
  std::mutex pagesMutex_;
  std::unordered_map<std::string, WrittenPages> writtenPages_;
  size_t writtenBytes_ = 0;  // over all courses
};

}  // namespace backend
