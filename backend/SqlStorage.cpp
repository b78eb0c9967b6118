#include "backend/SqlStorage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <span>

#include "backend/RankBuckets.h"
#include "backend/TieBuckets.h"

namespace backend {
namespace {

using Params = std::vector<SqlValue>;

// The lower bound of a ranking position: records are ordered by (record_ms, slot), slot being the
// order in which records arrived on that millisecond of the course, so equal times rank by who got
// there first (the same order as the order stamps `seq`: writers on one course take turns).
struct Position {
  int64_t recordMs;
  int64_t slot;
};

// The version row of no course (course ids are four digits) counts the renames of players, whose names
// every ranking page shows.
const std::string kNamesVersionRow = "names";

// Must share a transaction with the bucket changes, so that a reader sees both or neither. Two
// writers at version 7 end at 9, since the second adds to what the first committed.
void BumpCourseVersion(SqlConnection& db, const std::string& trackId) {
  db.Query(
      "INSERT INTO course_versions (track_id, version) VALUES ($1, 1) "
      "ON CONFLICT (track_id) DO UPDATE SET version = course_versions.version + 1",
      {trackId});
}

}  // namespace

// One course's counts at a given version. Level 0 stays empty here because it can hold a bucket
// for every distinct time; it is queried when needed. Once shared it is const, so threads read it
// without a lock.
struct SqlStorage::CourseCounts {
  int64_t version = 0;
  // levels[L], L >= 1: the non-empty buckets of that level as (bucket, count), in bucket order.
  std::array<std::vector<std::pair<int64_t, int64_t>>, RankBuckets::kTopLevel + 1> levels;

  int64_t Sum(int level, int64_t from, int64_t to) const {
    const auto& buckets = levels[static_cast<size_t>(level)];
    // INT64_MIN sorts before every count, so the search lands on the first bucket at or after
    // `from`, whatever its count.
    auto it = std::lower_bound(buckets.begin(), buckets.end(), std::pair<int64_t, int64_t>{from, INT64_MIN});
    int64_t sum = 0;
    for (; it != buckets.end() && it->first < to; ++it) sum += it->second;
    return sum;
  }
  // Every record is counted once in the top level, so its sum is the number of records. A time of
  // 86,400,000 ms, for example, falls into top bucket 5.
  int64_t Total() const { return Sum(RankBuckets::kTopLevel, 0, std::numeric_limits<int64_t>::max()); }
};

namespace {

// The records on one millisecond of a course, and the slots handed out there so far.
struct Millisecond {
  int64_t records = 0;
  int64_t slots = 0;
};

Millisecond MillisecondOf(SqlConnection& db, const std::string& trackId, int64_t recordMs) {
  const auto rows =
      db.Query("SELECT n, slots FROM rank_buckets WHERE track_id = $1 AND level = 0 AND bucket = $2",
               {trackId, recordMs});
  if (rows.empty()) return {};
  return {rows[0].Int(0), rows[0].Int(1)};
}

// One statement counting, on one course, the records on the milliseconds from $2 up to $3 (exclusive)
// and, with `tieLevels` >= 0, those on millisecond $3 from slot $4 on, read from the slots themselves
// ($4 to $5) and from the tie tree's levels 1 to `tieLevels` ($6/$7, $8/$9, …). One round trip instead of
// one per level.
const std::string& RankCountSql(int tieLevels) {
  static const auto statements = [] {
    std::array<std::string, 18> all;
    for (int levels = -1; levels + 1 < static_cast<int>(all.size()); ++levels) {
      std::string sql =
          "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_buckets WHERE track_id = $1 AND level = 0 AND bucket "
          ">= $2 "
          "AND bucket < $3)";
      if (levels >= 0) {
        sql +=
            ", (SELECT COUNT(*) FROM records WHERE track_id = $1 AND record_ms = $3 AND slot >= $4 AND slot "
            "< $5)";
        for (int level = 1; level <= levels; ++level) {
          const std::string from = "$" + std::to_string(4 + 2 * level),
                            to = "$" + std::to_string(5 + 2 * level);
          sql +=
              " + (SELECT COALESCE(SUM(n), 0) FROM tie_buckets WHERE track_id = $1 AND record_ms = $3 AND "
              "level = " +
              std::to_string(level) + " AND bucket >= " + from + " AND bucket < " + to + ")";
        }
      }
      all[static_cast<size_t>(levels + 1)] = std::move(sql);
    }
    return all;
  }();
  return statements.at(static_cast<size_t>(tieLevels + 1));
}

// Where a player's record stands on a course: its millisecond and slot, and that millisecond's counts.
struct OwnRecord {
  int64_t recordMs = 0;
  int64_t slot = 0;
  Millisecond millisecond;
};

// What every ranking read starts from, in one statement: the course's version, the players' names'
// version and the asking player's record (none for user 0).
struct CourseRead {
  int64_t courseVersion = 0;
  int64_t namesVersion = 0;
  std::optional<OwnRecord> own;
};

CourseRead ReadCourse(SqlConnection& db, const std::string& trackId, int64_t userId) {
  CourseRead read;
  db.QueryRows(
      "SELECT COALESCE(v.version, 0), COALESCE(names.version, 0), CASE WHEN r.user_id IS NULL THEN 0 ELSE 1 "
      "END, "
      "COALESCE(r.record_ms, 0), COALESCE(r.slot, 0), COALESCE(b.n, 0), COALESCE(b.slots, 0) FROM (SELECT 1) "
      "AS one "
      "LEFT JOIN course_versions v ON v.track_id = $1 "
      "LEFT JOIN course_versions names ON names.track_id = $3 "
      "LEFT JOIN records r ON r.track_id = $1 AND r.user_id = $2 "
      "LEFT JOIN rank_buckets b ON b.track_id = $1 AND b.level = 0 AND b.bucket = r.record_ms",
      {trackId, userId, kNamesVersionRow}, [&](const SqlCursor& row) {
        read.courseVersion = row.Int(0);
        read.namesVersion = row.Int(1);
        if (row.Int(2) == 1) read.own = OwnRecord{row.Int(3), row.Int(4), {row.Int(5), row.Int(6)}};
        return false;
      });
  return read;
}

// The asking player's rank on the course: the records on faster milliseconds (the tree's upper
// levels from memory, the last level's siblings from the database) plus the ties on the player's
// millisecond that got there first, which are all the records on it but those from the player's slot on.
int64_t OwnRank(SqlConnection& db, const std::string& trackId, const OwnRecord& own,
                const SqlStorage::CourseCounts& counts) {
  const int64_t recordMs = own.recordMs, slot = own.slot;
  const Millisecond& millisecond = own.millisecond;
  int64_t faster = 0;
  RankBuckets::Range lastLevel{0, 0, 0};
  for (const auto& range : RankBuckets::RangesBefore(recordMs)) {
    if (range.level > 0) {
      faster += counts.Sum(range.level, range.from, range.to);
    } else {
      lastLevel = range;
    }
  }
  // A record alone on its millisecond, or the last to arrive there, needs no count of its ties.
  const bool countTies = millisecond.records > 1 && slot < millisecond.slots - 1;
  std::vector<SqlValue> params{trackId, lastLevel.from, recordMs};
  int tieLevels = -1;
  if (countTies) {
    for (const auto& range : TieBuckets::RangesFrom(slot, millisecond.slots - 1)) {
      params.emplace_back(range.from);
      params.emplace_back(range.to);
      tieLevels = range.level;
    }
  }
  const auto counted = db.Query(RankCountSql(tieLevels), params);
  faster += counted.at(0).Int(0);
  const int64_t tiedEarlier = !countTies ? (millisecond.records > 1 ? millisecond.records - 1 : 0)
                                         : millisecond.records - counted.at(0).Int(1);
  return faster + tiedEarlier + 1;
}

// The slot of the record with 0-based index `k` among those on one millisecond, found by walking down
// its tie tree from the span holding every slot, counting from the last slot backwards (only spans
// that do not start at slot 0 are kept; what the kept ones leave over is the first span's).
std::optional<Position> NthOnMillisecond(SqlConnection& db, const std::string& trackId, int64_t recordMs,
                                         int64_t k, const Millisecond& millisecond) {
  if (k < 0 || k >= millisecond.records) return std::nullopt;
  int64_t fromLast = millisecond.records - 1 - k;
  int level = TieBuckets::TopLevel(millisecond.slots - 1);
  int64_t bucket = 0;
  while (level > 1) {
    const auto children = TieBuckets::Children(level, bucket);
    int64_t next = children.from;
    db.QueryRows(
        "SELECT bucket, n FROM tie_buckets WHERE track_id = $1 AND record_ms = $2 AND level = $3 AND "
        "bucket >= $4 AND bucket < $5 ORDER BY bucket DESC",
        {trackId, recordMs, int64_t{children.level}, std::max<int64_t>(children.from, 1), children.to},
        [&](const SqlCursor& row) {
          if (fromLast < row.Int(1)) {
            next = row.Int(0);
            return false;
          }
          fromLast -= row.Int(1);
          return true;
        });
    level = children.level;
    bucket = next;
  }
  const auto slots = TieBuckets::Children(1, bucket);
  const auto rows = db.Query(
      "SELECT slot FROM records WHERE track_id = $1 AND record_ms = $2 AND slot >= $3 AND slot < $4 "
      "ORDER BY slot DESC LIMIT 1 OFFSET $5",
      {trackId, recordMs, slots.from, slots.to, fromLast});
  if (rows.empty()) return std::nullopt;
  return Position{recordMs, rows[0].Int(0)};
}

// The position of the record with 0-based overall index `k`, found by walking down the count tree
// (its upper levels in memory) to its millisecond and then counting off the ties on it.
std::optional<Position> FindNth(SqlConnection& db, const std::string& trackId, int64_t k,
                                const SqlStorage::CourseCounts& counts) {
  RankBuckets::Range range{RankBuckets::kTopLevel, 0, std::numeric_limits<int64_t>::max()};
  while (range.level > 0) {
    const auto& buckets = counts.levels[static_cast<size_t>(range.level)];
    auto it =
        std::lower_bound(buckets.begin(), buckets.end(), std::pair<int64_t, int64_t>{range.from, INT64_MIN});
    bool found = false;
    for (; it != buckets.end() && it->first < range.to; ++it) {
      if (k >= it->second) {
        k -= it->second;
        continue;
      }
      range = RankBuckets::Children(range.level, it->first);
      found = true;
      break;
    }
    if (!found) return std::nullopt;
  }
  std::optional<int64_t> recordMs;
  Millisecond millisecond;
  db.QueryRows(
      "SELECT bucket, n, slots FROM rank_buckets WHERE track_id = $1 AND level = 0 AND bucket >= $2 AND "
      "bucket < $3 ORDER BY bucket",
      {trackId, range.from, range.to}, [&](const SqlCursor& row) {
        const int64_t count = row.Int(1);
        if (k >= count) {
          k -= count;
          return true;
        }
        recordMs = row.Int(0);
        millisecond = {count, row.Int(2)};
        return false;
      });
  if (!recordMs) return std::nullopt;
  // The first record on a millisecond is where a page starting there starts, whatever its slot.
  if (k == 0) return Position{*recordMs, 0};
  return NthOnMillisecond(db, trackId, *recordMs, k, millisecond);
}

std::optional<Position> PositionOf(SqlConnection& db, const std::string& trackId, int64_t userId) {
  const auto rows =
      db.Query("SELECT record_ms, slot FROM records WHERE track_id = $1 AND user_id = $2", {trackId, userId});
  if (rows.empty()) return std::nullopt;
  return Position{rows[0].Int(0), rows[0].Int(1)};
}

// Counts change in a fixed order (level, then bucket) so that two writers on one course always take
// the bucket rows' locks in the same order and can never deadlock.
void ApplyBucketChanges(SqlConnection& db, const std::string& trackId,
                        const std::map<RankBuckets::Node, int64_t>& changes) {
  for (const auto& [node, delta] : changes) {
    // Writing a zero would change nothing but still lock the row, and the upper rows are shared by
    // many times on the course.
    if (delta == 0) continue;
    // The delta may be negative. A count that falls to 0 keeps its row, which CountsFor filters
    // out and FindNth steps over.
    db.Query(
        "INSERT INTO rank_buckets (track_id, level, bucket, n) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (track_id, level, bucket) DO UPDATE SET n = rank_buckets.n + excluded.n",
        {trackId, int64_t{node.level}, node.bucket, delta});
  }
}

// Hands out `count` further slots on one millisecond of a course and returns the first of them.
int64_t ClaimSlots(SqlConnection& db, const std::string& trackId, int64_t recordMs, int64_t count) {
  const int64_t handedOut =
      db.Query(
            "INSERT INTO rank_buckets (track_id, level, bucket, n, slots) VALUES ($1, 0, $2, 0, $3) "
            "ON CONFLICT (track_id, level, bucket) DO UPDATE SET slots = rank_buckets.slots + excluded.slots "
            "RETURNING slots",
            {trackId, recordMs, count})
          .at(0)
          .Int(0);
  return handedOut - count;
}

// A span of one millisecond's tie tree.
struct TieNode {
  int64_t recordMs;
  TieBuckets::Node node;
  bool operator<(const TieNode& other) const {
    return recordMs != other.recordMs ? recordMs < other.recordMs : node < other.node;
  }
};

void CountTie(std::map<TieNode, int64_t>& changes, int64_t recordMs, int64_t slot, int64_t delta) {
  for (const auto& node : TieBuckets::Ancestors(slot)) changes[{recordMs, node}] += delta;
}

void ApplyTieChanges(SqlConnection& db, const std::string& trackId,
                     const std::map<TieNode, int64_t>& changes) {
  for (const auto& [tie, delta] : changes) {
    if (delta == 0) continue;
    db.Query(
        "INSERT INTO tie_buckets (track_id, record_ms, level, bucket, n) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (track_id, record_ms, level, bucket) DO UPDATE SET n = tie_buckets.n + excluded.n",
        {trackId, tie.recordMs, int64_t{tie.node.level}, tie.node.bucket, delta});
  }
}

// Stamps are only compared, never counted, so gaps left by rolled back transactions do no harm.
int64_t NextOrder(SqlConnection& db, const SqlDialect& dialect) {
  return db.Query(dialect.nextOrder).at(0).Int(0);
}

// Only meaningful for statements with RETURNING, which give back one row per changed row. No rows
// means the WHERE clause matched nothing, such as an unknown user id.
bool Updated(const SqlRows& rows) {
  return !rows.empty();
}

// The ranking shows each record with its player's current name, kept on the record itself.
void RenameRecords(SqlConnection& db, int64_t userId, const std::string& name) {
  if (Updated(db.Query("UPDATE records SET name = $2 WHERE user_id = $1 AND name <> $2 RETURNING user_id",
                       {userId, name})))
    BumpCourseVersion(db, kNamesVersionRow);
}

// Reads the page of ranks first+1 … first+50 starting at `start` into `entries` from its front, reusing
// the entries' strings, and returns how many there are.
size_t ReadPage(SqlConnection& db, const std::string& trackId, int64_t first, Position start,
                std::vector<RankingEntry>& entries) {
  size_t count = 0;
  db.QueryRows(
      "SELECT user_id, name, record_ms, score, tuning_json, verified FROM records "
      "WHERE track_id = $1 AND (record_ms, slot) >= ($2, $3) ORDER BY record_ms, slot LIMIT $4",
      {trackId, start.recordMs, start.slot, int64_t{Storage::kPageSize}}, [&](const SqlCursor& row) {
        if (count == entries.size()) entries.emplace_back();
        RankingEntry& entry = entries[count];
        entry.rank = first + static_cast<int64_t>(++count);
        entry.userId = row.Int(0);
        entry.name.assign(row.Text(1));
        entry.recordMs = row.Int(2);
        entry.score = row.Int(3);
        entry.tuningJson.assign(row.Text(4));
        entry.verified = row.Int(5) == 1;
        return true;
      });
  return count;
}

}  // namespace

class SqlStorage::Lease {
 public:
  explicit Lease(SqlStorage& owner) : owner_(owner), connection_(owner.Acquire(&reused_)) {}
  ~Lease() {
    if (connection_) owner_.Release(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  SqlConnection& operator*() { return *connection_; }
  // A connection that failed mid-transaction may be broken (a restarted database); drop it and let
  // the next caller open a fresh one.
  void Discard() {
    const bool broken = connection_->Broken();
    connection_.reset();
    owner_.Release(nullptr);
    if (broken) owner_.DropIdle();
  }
  bool Reused() const { return reused_; }

 private:
  SqlStorage& owner_;
  bool reused_ = false;
  std::unique_ptr<SqlConnection> connection_;
};

// A pool of 0 would leave Acquire waiting forever, so it becomes 1. Migrating here means the
// schema is up to date before any other method can run, and a failure surfaces as an exception
// from the constructor.
SqlStorage::SqlStorage(ConnectionFactory factory, SqlDialect dialect, size_t poolSize)
    : factory_(std::move(factory)), dialect_(std::move(dialect)), poolSize_(poolSize == 0 ? 1 : poolSize) {
  Migrate();
}

SqlStorage::~SqlStorage() = default;

std::unique_ptr<SqlConnection> SqlStorage::Acquire(bool* reused) {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    if (reused) *reused = true;
    return connection;
  }
  if (reused) *reused = false;
  if (std::chrono::steady_clock::now() < retryAt_) throw DatabaseUnavailable(lastConnectError_);
  ++open_;
  lock.unlock();
  try {
    auto connection = factory_();
    lock.lock();
    backoff_ = std::chrono::milliseconds(0);
    return connection;
  } catch (const std::exception& error) {
    lock.lock();
    --open_;
    backoff_ = std::clamp(backoff_ * 2, std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
    retryAt_ = std::chrono::steady_clock::now() + backoff_;
    lastConnectError_ = error.what();
    available_.notify_one();
    throw;
  }
}

void SqlStorage::DropIdle() {
  std::vector<std::unique_ptr<SqlConnection>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
    open_ -= dropped.size();
  }
  available_.notify_all();
}

// A null connection means it was dropped and only its slot comes back. Either way there is room
// for exactly one more caller, so waking one is enough.
void SqlStorage::Release(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  if (connection) {
    idle_.push_back(std::move(connection));
  } else {
    --open_;
  }
  available_.notify_one();
}

// One transaction on a pooled connection. A connection that waited in the pool while the database
// restarted fails at its BEGIN, before any of the work reached the database; only then is the work
// tried again, on a fresh connection. A failure later, above all one of the COMMIT, is answered as
// a failure: the work may or may not have been committed, and doing it twice is not safe.
template <typename F>
auto SqlStorage::Transaction(bool write, F&& work) {
  for (int attempt = 0;; ++attempt) {
    Lease lease(*this);
    SqlConnection& db = *lease;
    try {
      if (write) {
        db.BeginWrite();
      } else {
        db.BeginRead();
      }
    } catch (const SqlError&) {
      const bool stale = lease.Reused() && db.Broken();
      lease.Discard();
      if (stale && attempt == 0) continue;
      if (stale) throw DatabaseUnavailable("the database connection was lost");
      throw;
    }
    try {
      auto result = work(db);
      db.Commit();
      return result;
    } catch (...) {
      db.Rollback();
      const bool lost = db.Broken();
      lease.Discard();
      if (lost) throw DatabaseUnavailable("the database connection was lost during a transaction");
      throw;
    }
  }
}

void SqlStorage::Migrate() {
  Write([&](SqlConnection& db) {
    if (!dialect_.migrationLock.empty()) db.ExecuteScript(dialect_.migrationLock);
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto rows = db.Query("SELECT version FROM schema_version");
    if (rows.empty()) {
      db.Query("INSERT INTO schema_version (version) VALUES (0)");
      rows = db.Query("SELECT version FROM schema_version");
    }
    const int64_t current = rows.at(0).Int(0);
    if (current > static_cast<int64_t>(dialect_.migrations.size())) {
      throw SqlError(
          "the database was written by a newer server (schema " + std::to_string(current) +
          ", this server knows up to " + std::to_string(dialect_.migrations.size()) +
          "); it is left as it is: run the newer server, or restore a backup taken before the upgrade");
    }
    for (size_t version = static_cast<size_t>(current); version < dialect_.migrations.size(); ++version) {
      db.ExecuteScript(dialect_.migrations[version]);
    }
    db.Query("UPDATE schema_version SET version = $1", {static_cast<int64_t>(dialect_.migrations.size())});
    return 0;
  });
}

int SqlStorage::SchemaVersion() {
  return Read([](SqlConnection& db) {
    return static_cast<int>(db.Query("SELECT version FROM schema_version").at(0).Int(0));
  });
}

int64_t SqlStorage::CreateUser(const std::string& name) {
  return Write([&](SqlConnection& db) {
    return db.Query("INSERT INTO users (name) VALUES ($1) RETURNING id", {name}).at(0).Int(0);
  });
}

std::optional<UserInfo> SqlStorage::FindUser(int64_t userId) {
  return Read([&](SqlConnection& db) -> std::optional<UserInfo> {
    const auto rows =
        db.Query("SELECT id, name, attachment_id, message_json FROM users WHERE id = $1", {userId});
    if (rows.empty()) return std::nullopt;
    UserInfo user{rows[0].Int(0), rows[0].Text(1), rows[0].Int(2), std::nullopt};
    // Text would turn NULL into an empty string, and a player without messages could not be told
    // from one with an empty text.
    if (!rows[0].IsNull(3)) user.messageJson = rows[0].Text(3);
    return user;
  });
}

std::optional<int64_t> SqlStorage::BestRecord(int64_t userId, const std::string& trackId) {
  return Read([&](SqlConnection& db) -> std::optional<int64_t> {
    const auto position = PositionOf(db, trackId, userId);
    if (!position) return std::nullopt;
    return position->recordMs;
  });
}

SaveOutcome SqlStorage::SaveRecord(const RecordUpload& upload) {
  return Write([&](SqlConnection& db) {
    // Updating the user first also locks the user's row, so two uploads of one player queue up
    // instead of both deciding that their run is the new best.
    if (!Updated(db.Query("UPDATE users SET name = $2, attachment_id = $3 WHERE id = $1 RETURNING id",
                          {upload.userId, upload.name, upload.attachmentId}))) {
      return SaveOutcome::kUnknownUser;
    }
    RenameRecords(db, upload.userId, upload.name);
    const auto previous = PositionOf(db, upload.trackId, upload.userId);
    if (previous && previous->recordMs <= upload.recordMs) return SaveOutcome::kNotBetter;

    // From here writers on one course take turns (the course's version row stays locked until the
    // commit), so the slots on a millisecond are handed out in the order of the order stamps.
    BumpCourseVersion(db, upload.trackId);
    const int64_t slot = ClaimSlots(db, upload.trackId, upload.recordMs, 1);
    const int64_t seq = NextOrder(db, dialect_);
    db.Query(
        "INSERT INTO records (track_id, user_id, record_ms, seq, slot, score, tuning_json, has_replay, name, "
        "verified) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT (track_id, user_id) DO UPDATE SET "
        "record_ms = excluded.record_ms, seq = excluded.seq, slot = excluded.slot, score = excluded.score, "
        "tuning_json = excluded.tuning_json, has_replay = excluded.has_replay, name = excluded.name, "
        "verified = excluded.verified",
        {upload.trackId, upload.userId, upload.recordMs, seq, slot, upload.score, upload.tuningJson,
         int64_t{upload.hasReplay ? 1 : 0}, upload.name, int64_t{upload.verified ? 1 : 0}});

    std::map<RankBuckets::Node, int64_t> changes;
    std::map<TieNode, int64_t> ties;
    if (previous) {
      for (const auto& node : RankBuckets::Ancestors(previous->recordMs)) changes[node] -= 1;
      CountTie(ties, previous->recordMs, previous->slot, -1);
    }
    for (const auto& node : RankBuckets::Ancestors(upload.recordMs)) changes[node] += 1;
    CountTie(ties, upload.recordMs, slot, +1);
    ApplyBucketChanges(db, upload.trackId, changes);
    ApplyTieChanges(db, upload.trackId, ties);

    // The kept replay always belongs to the kept time; a best run without samples drops the old one.
    if (upload.hasReplay) {
      db.Query(
          "INSERT INTO replays (track_id, user_id, replay_json, attachment_id) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (track_id, user_id) DO UPDATE SET replay_json = excluded.replay_json, "
          "attachment_id = excluded.attachment_id",
          {upload.trackId, upload.userId, upload.replayJson, upload.attachmentId});
    } else {
      db.Query("DELETE FROM replays WHERE track_id = $1 AND user_id = $2", {upload.trackId, upload.userId});
    }
    return SaveOutcome::kNewBest;
  });
}

std::shared_ptr<const SqlStorage::CourseCounts> SqlStorage::CountsFor(SqlConnection& db,
                                                                      const std::string& trackId,
                                                                      int64_t version) {
  static const auto kEmpty = std::make_shared<const CourseCounts>();
  if (version == 0) return kEmpty;
  {
    std::lock_guard lock(countsMutex_);
    if (const auto it = counts_.find(trackId); it != counts_.end() && it->second->version == version)
      return it->second;
  }
  // Another server, or another thread here, changed the course since: read its upper levels anew
  // in this transaction's snapshot, which is the one `version` belongs to.
  auto fresh = std::make_shared<CourseCounts>();
  fresh->version = version;
  for (const auto& row :
       db.Query("SELECT level, bucket, n FROM rank_buckets WHERE track_id = $1 AND level > 0 AND n > 0 "
                "ORDER BY level, bucket",
                {trackId})) {
    const int64_t level = row.Int(0);
    if (level > 0 && level <= RankBuckets::kTopLevel)
      fresh->levels[static_cast<size_t>(level)].emplace_back(row.Int(1), row.Int(2));
  }
  std::lock_guard lock(countsMutex_);
  auto& kept = counts_[trackId];
  if (!kept || kept->version < version) kept = fresh;
  return fresh;
}

RankingPage SqlStorage::Ranking(const std::string& trackId, int64_t page, int64_t askingUserId) {
  return Read([&](SqlConnection& db) {
    const CourseRead course = ReadCourse(db, trackId, askingUserId);
    const auto counts = CountsFor(db, trackId, course.courseVersion);
    RankingPage result;
    result.total = counts->Total();
    if (course.own) result.userRank = OwnRank(db, trackId, *course.own, *counts);
    const int64_t first = page * kPageSize;
    if (first >= result.total) return result;
    const auto start = FindNth(db, trackId, first, *counts);
    if (!start) return result;
    result.entries.resize(ReadPage(db, trackId, first, *start, result.entries));
    return result;
  });
}

WrittenRanking SqlStorage::WrittenRankingPageOf(const std::string& trackId, int64_t page,
                                                int64_t askingUserId, const RankingPageWriter& write) {
  return Read([&](SqlConnection& db) {
    const CourseRead course = ReadCourse(db, trackId, askingUserId);
    const int64_t namesVersion = course.namesVersion;
    const auto counts = CountsFor(db, trackId, course.courseVersion);
    WrittenRanking result;
    result.total = counts->Total();
    if (course.own) result.userRank = OwnRank(db, trackId, *course.own, *counts);
    {
      std::lock_guard lock(pagesMutex_);
      const auto kept = writtenPages_.find(trackId);
      if (kept != writtenPages_.end() && kept->second.courseVersion == counts->version &&
          kept->second.namesVersion == namesVersion) {
        if (const auto it = kept->second.pages.find(page); it != kept->second.pages.end()) {
          result.page = it->second;
          return result;
        }
      }
    }
    // Each server thread reuses its entries, and their strings, for every page it reads.
    thread_local std::vector<RankingEntry> entries;
    size_t count = 0;
    const int64_t first = page * kPageSize;
    if (first < result.total) {
      if (const auto start = FindNth(db, trackId, first, *counts))
        count = ReadPage(db, trackId, first, *start, entries);
    }
    auto written = std::make_shared<WrittenRankingPage>();
    written->text = write(std::span<const RankingEntry>(entries.data(), count), page);
    written->count = count;
    result.page = written;
    // Kept for the versions this read saw; a read in an older snapshot than the kept pages' keeps nothing.
    std::lock_guard lock(pagesMutex_);
    WrittenPages& kept = writtenPages_[trackId];
    if (kept.courseVersion != counts->version || kept.namesVersion != namesVersion) {
      if (kept.courseVersion > counts->version || kept.namesVersion > namesVersion) return result;
      kept.courseVersion = counts->version;
      kept.namesVersion = namesVersion;
      writtenBytes_ -= kept.bytes;
      kept.pages.clear();
      kept.bytes = 0;
    }
    const size_t bytes = written->text.size();
    // Past the budget, this course's other pages make room first (any of them: a page's next request is
    // as likely as another's), then the other courses' pages.
    while (writtenBytes_ + bytes > kWrittenPagesBudget && !kept.pages.empty()) {
      const auto victim = kept.pages.begin();
      kept.bytes -= victim->second->text.size();
      writtenBytes_ -= victim->second->text.size();
      kept.pages.erase(victim);
    }
    if (writtenBytes_ + bytes > kWrittenPagesBudget) {
      for (auto& [course, pages] : writtenPages_) {
        writtenBytes_ -= pages.bytes;
        pages.pages.clear();
        pages.bytes = 0;
      }
    }
    if (const auto [slot, added] = kept.pages.try_emplace(page, written); added) {
      kept.bytes += bytes;
      writtenBytes_ += bytes;
    }
    return result;
  });
}

bool SqlStorage::AttachReplay(int64_t userId, const std::string& trackId, const std::string& replayJson,
                              int64_t recordFromMs, int64_t recordToMs) {
  return Write([&](SqlConnection& db) {
    if (!Updated(db.Query("UPDATE records SET has_replay = 1 WHERE track_id = $1 AND user_id = $2 "
                          "AND record_ms >= $3 AND record_ms <= $4 AND verified = 0 RETURNING user_id",
                          {trackId, userId, recordFromMs, recordToMs}))) {
      return false;
    }
    db.Query(
        "INSERT INTO replays (track_id, user_id, replay_json, attachment_id) "
        "SELECT $1, id, $3, attachment_id FROM users WHERE id = $2 "
        "ON CONFLICT (track_id, user_id) DO UPDATE SET replay_json = excluded.replay_json, "
        "attachment_id = excluded.attachment_id",
        {trackId, userId, replayJson});
    return true;
  });
}

std::optional<StoredReplay> SqlStorage::FindReplay(const std::string& trackId, GhostChoice choice,
                                                   int64_t userId) {
  return Read([&](SqlConnection& db) -> std::optional<StoredReplay> {
    int64_t owner = userId;
    if (choice == GhostChoice::kJustAbove || choice == GhostChoice::kTop) {
      SqlRows rows;
      if (choice == GhostChoice::kJustAbove) {
        if (const auto own = PositionOf(db, trackId, userId)) {
          rows = db.Query(
              "SELECT user_id FROM records WHERE track_id = $1 AND has_replay = 1 AND (record_ms, slot) < "
              "($2, $3) "
              "ORDER BY record_ms DESC, slot DESC LIMIT 1",
              {trackId, own->recordMs, own->slot});
        }
      }
      // First place and unranked players race the top run instead.
      if (rows.empty()) {
        rows = db.Query(
            "SELECT user_id FROM records WHERE track_id = $1 AND has_replay = 1 ORDER BY record_ms, slot "
            "LIMIT 1",
            {trackId});
      }
      if (rows.empty()) return std::nullopt;
      owner = rows[0].Int(0);
    }
    const auto rows = db.Query(
        "SELECT p.user_id, u.name, p.replay_json, p.attachment_id FROM replays p JOIN users u ON u.id = "
        "p.user_id "
        "WHERE p.track_id = $1 AND p.user_id = $2",
        {trackId, owner});
    if (rows.empty()) return std::nullopt;
    return StoredReplay{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3)};
  });
}

bool SqlStorage::AddVsResult(int64_t userId, bool won, const std::string& name,
                             const std::string& tuningJson) {
  return Write([&](SqlConnection& db) {
    if (!Updated(db.Query("UPDATE users SET name = $2 WHERE id = $1 RETURNING id", {userId, name})))
      return false;
    RenameRecords(db, userId, name);
    // Equal win counts rank by who reached the count first, so only a win moves the order stamp.
    const int64_t seq = NextOrder(db, dialect_);
    // The inserted row holds a 1 for either the win or the loss, and on conflict both are added to
    // the stored totals. A player with 3 wins and stamp 40 who loses at stamp 55 keeps 3 wins and
    // 40; a win instead gives 4 wins and 55.
    db.Query(
        "INSERT INTO vs_results (user_id, win_count, loss_count, seq, tuning_json) VALUES ($1, $2, $3, $4, "
        "$5) "
        "ON CONFLICT (user_id) DO UPDATE SET win_count = vs_results.win_count + excluded.win_count, "
        "loss_count = vs_results.loss_count + excluded.loss_count, "
        "seq = CASE WHEN excluded.win_count > 0 THEN excluded.seq ELSE vs_results.seq END, "
        "tuning_json = excluded.tuning_json",
        {userId, int64_t{won ? 1 : 0}, int64_t{won ? 0 : 1}, seq, tuningJson});
    return true;
  });
}

// Only players with at least one win are ranked, in the list as well as for the asking player,
// whose rank is otherwise left at its default.
VsRankingPage SqlStorage::VsRanking(int64_t askingUserId) {
  return Read([&](SqlConnection& db) {
    VsRankingPage result;
    const auto rows = db.Query(
        "SELECT v.user_id, u.name, v.win_count, v.tuning_json FROM vs_results v JOIN users u ON u.id = "
        "v.user_id "
        "WHERE v.win_count > 0 ORDER BY v.win_count DESC, v.seq LIMIT $1",
        {int64_t{kVsRankingSize}});
    int64_t rank = 0;
    for (const auto& row : rows)
      result.entries.push_back({++rank, row.Int(0), row.Text(1), row.Int(2), row.Text(3)});

    const auto own = db.Query("SELECT win_count, seq FROM vs_results WHERE user_id = $1", {askingUserId});
    if (!own.empty() && own[0].Int(0) > 0) {
      // Uses the order of the list above: more wins first, then the earlier stamp. If four players
      // are ahead, the rank is 5.
      result.userRank =
          1 +
          db.Query("SELECT COUNT(*) FROM vs_results WHERE win_count > $1 OR (win_count = $1 AND seq < $2)",
                   {own[0].Int(0), own[0].Int(1)})
              .at(0)
              .Int(0);
    }
    return result;
  });
}

// Returns false for an unknown user id, in which case no record is renamed either.
bool SqlStorage::SaveMessage(int64_t userId, const std::string& name, const std::string& messageJson) {
  return Write([&](SqlConnection& db) {
    if (!Updated(db.Query("UPDATE users SET name = $2, message_json = $3 WHERE id = $1 RETURNING id",
                          {userId, name, messageJson})))
      return false;
    RenameRecords(db, userId, name);
    return true;
  });
}

bool SqlStorage::SaveAttachment(int64_t userId, int64_t attachmentId) {
  return Write([&](SqlConnection& db) {
    return Updated(
        db.Query("UPDATE users SET attachment_id = $2 WHERE id = $1 RETURNING id", {userId, attachmentId}));
  });
}

void SqlStorage::AnnounceRoomService(const RoomServiceAnnouncement& announcement, int64_t nowMs) {
  Write([&](SqlConnection& db) {
    db.Query(
        "INSERT INTO room_services (address, players, rooms, capacity, waiting, seen_ms, handed_ms, handed) "
        "VALUES ($1, $2, $3, $4, $5, $6, 0, 0) "
        "ON CONFLICT (address) DO UPDATE SET rooms = excluded.rooms, capacity = excluded.capacity, "
        "seen_ms = excluded.seen_ms, "
        "players = excluded.players + CASE WHEN room_services.handed_ms > $7 THEN room_services.handed ELSE "
        "0 END, "
        "waiting = CASE WHEN room_services.handed_ms > $7 THEN room_services.waiting ELSE excluded.waiting "
        "END",
        {announcement.address, announcement.players, announcement.rooms, announcement.capacity,
         announcement.waiting, nowMs, nowMs - kHandoutSettleMs});
    return 0;
  });
}

std::optional<std::string> SqlStorage::TakeRoomService(int64_t seenSinceMs, int64_t nowMs) {
  return Write([&](SqlConnection& db) -> std::optional<std::string> {
    const auto rows = db.Query(
        "SELECT address FROM room_services WHERE seen_ms >= $1 AND players < capacity "
        "ORDER BY CASE WHEN waiting > 0 THEN 0 ELSE 1 END, CAST(players AS DOUBLE PRECISION) / capacity, "
        "address LIMIT 1",
        {seenSinceMs});
    if (rows.empty()) return std::nullopt;
    const std::string address = rows[0].Text(0);
    // The player joins the waiting one's room, or opens a room and waits in it.
    db.Query(
        "UPDATE room_services SET players = players + 1, "
        "waiting = CASE WHEN waiting > 0 THEN waiting - 1 ELSE 1 END, "
        "handed = CASE WHEN handed_ms > $3 THEN handed + 1 ELSE 1 END, "
        "handed_ms = CASE WHEN handed_ms > $3 THEN handed_ms ELSE $2 END WHERE address = $1",
        {address, nowMs, nowMs - kHandoutSettleMs});
    return address;
  });
}

// Goes through the pool and a real transaction, so it tests the path other calls take. A database
// that cannot be reached shows as an exception, not as false.
bool SqlStorage::Ping() {
  return Read([](SqlConnection& db) { return db.Query("SELECT 1").at(0).Int(0) == 1; });
}

void SqlStorage::ImportRuns(const std::string& trackId, const std::vector<ImportedRun>& runs) {
  ImportRuns(trackId, static_cast<int64_t>(runs.size()),
             [&](int64_t index) { return runs[static_cast<size_t>(index)]; });
}

void SqlStorage::ImportRuns(const std::string& trackId, int64_t count,
                            const std::function<ImportedRun(int64_t index)>& runAt) {
  Write([&](SqlConnection& db) {
    BumpCourseVersion(db, trackId);  // takes the course's turn, as a single upload does
    std::map<RankBuckets::Node, int64_t> changes;
    std::map<TieNode, int64_t> ties;
    // Per millisecond: the first slot this import hands out there, and the next one.
    std::unordered_map<int64_t, std::pair<int64_t, int64_t>> slots;
    for (int64_t index = 0; index < count; ++index) {
      const ImportedRun run = runAt(index);
      auto [claimed, first] = slots.try_emplace(run.recordMs);
      if (first) {
        const int64_t handedOut = MillisecondOf(db, trackId, run.recordMs).slots;
        claimed->second = {handedOut, handedOut};
      }
      const int64_t slot = claimed->second.second++;
      const int64_t userId =
          db.Query("INSERT INTO users (name) VALUES ($1) RETURNING id", {run.name}).at(0).Int(0);
      db.Query(
          "INSERT INTO records (track_id, user_id, record_ms, seq, slot, score, tuning_json, has_replay, "
          "name) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7, 0, $8)",
          {trackId, userId, run.recordMs, NextOrder(db, dialect_), slot, run.score, run.tuningJson,
           run.name});
      for (const auto& node : RankBuckets::Ancestors(run.recordMs)) changes[node] += 1;
      CountTie(ties, run.recordMs, slot, +1);
    }
    std::map<int64_t, int64_t> claims;
    for (const auto& [recordMs, range] : slots) claims[recordMs] = range.second - range.first;
    for (const auto& [recordMs, claim] : claims) ClaimSlots(db, trackId, recordMs, claim);
    ApplyBucketChanges(db, trackId, changes);
    ApplyTieChanges(db, trackId, ties);
    return 0;
  });
}

}  // namespace backend
