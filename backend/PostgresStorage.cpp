#include "backend/PostgresStorage.h"

#include "backend/PostgresConnection.h"

namespace backend {

SqlDialect PostgresDialect() {
  SqlDialect dialect;
  dialect.migrations.push_back(R"(
CREATE TABLE users (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name TEXT NOT NULL,
  attachment_id BIGINT NOT NULL DEFAULT 0,
  message_json TEXT
);
CREATE TABLE records (
  track_id TEXT NOT NULL,
  user_id BIGINT NOT NULL REFERENCES users (id),
  record_ms BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  score BIGINT NOT NULL,
  tuning_json TEXT NOT NULL,
  has_replay INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (track_id, user_id)
);
CREATE INDEX records_by_time ON records (track_id, record_ms, seq);
CREATE INDEX records_with_replay ON records (track_id, record_ms, seq) WHERE has_replay = 1;
CREATE TABLE replays (
  track_id TEXT NOT NULL,
  user_id BIGINT NOT NULL REFERENCES users (id),
  replay_json TEXT NOT NULL,
  attachment_id BIGINT NOT NULL,
  PRIMARY KEY (track_id, user_id)
);
CREATE TABLE rank_buckets (
  track_id TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket BIGINT NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (track_id, level, bucket)
);
CREATE TABLE vs_results (
  user_id BIGINT PRIMARY KEY REFERENCES users (id),
  win_count BIGINT NOT NULL,
  loss_count BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  tuning_json TEXT NOT NULL
);
CREATE INDEX vs_by_wins ON vs_results (win_count DESC, seq);
CREATE SEQUENCE set_order;
)");
  dialect.migrations.push_back(R"(
CREATE TABLE course_versions (track_id TEXT PRIMARY KEY, version BIGINT NOT NULL);
INSERT INTO course_versions (track_id, version) SELECT DISTINCT track_id, 1 FROM records;
ALTER TABLE records ADD COLUMN name TEXT NOT NULL DEFAULT '';
UPDATE records SET name = users.name FROM users WHERE users.id = records.user_id;
CREATE INDEX records_by_user ON records (user_id);
CREATE INDEX records_page ON records (track_id, record_ms, seq) INCLUDE (user_id, score, name, tuning_json);
DROP INDEX records_by_time;
)");
  // Whether the server drove the run again and found it the run claimed; the page shows it per row.
  dialect.migrations.push_back(R"(
ALTER TABLE records ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
DROP INDEX records_page;
CREATE INDEX records_page ON records (track_id, record_ms, seq) INCLUDE (user_id, score, name, tuning_json, verified);
)");
  // The room services' directory: one row per address, rewritten at each announcement.
  dialect.migrations.push_back(R"(
CREATE TABLE room_services (
  address TEXT PRIMARY KEY,
  players BIGINT NOT NULL,
  rooms BIGINT NOT NULL,
  capacity BIGINT NOT NULL,
  waiting BIGINT NOT NULL,
  seen_ms BIGINT NOT NULL,
  handed_ms BIGINT NOT NULL,
  handed BIGINT NOT NULL
);
)");
  // Ties on one millisecond rank by arrival there: each record holds its slot on its millisecond, and
  // each millisecond keeps a count tree over its slots, so counting the ties ahead of a record reads a
  // few counts instead of every tie. Existing ties get their slots in the order of their order stamps,
  // so the ranking order stays as it was.
  dialect.migrations.push_back(R"(
ALTER TABLE records ADD COLUMN slot BIGINT NOT NULL DEFAULT 0;
UPDATE records SET slot = arrived.slot FROM (
  SELECT track_id, user_id, ROW_NUMBER() OVER (PARTITION BY track_id, record_ms ORDER BY seq) - 1 AS slot
  FROM records
) AS arrived WHERE records.track_id = arrived.track_id AND records.user_id = arrived.user_id;
ALTER TABLE rank_buckets ADD COLUMN slots BIGINT NOT NULL DEFAULT 0;
UPDATE rank_buckets SET slots = n WHERE level = 0;
CREATE TABLE tie_buckets (
  track_id TEXT NOT NULL,
  record_ms BIGINT NOT NULL,
  level INTEGER NOT NULL,
  bucket BIGINT NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (track_id, record_ms, level, bucket)
);
INSERT INTO tie_buckets (track_id, record_ms, level, bucket, n)
SELECT track_id, record_ms, 1, slot >> 4, COUNT(*) FROM records WHERE slot >> 4 >= 1 GROUP BY track_id, record_ms, slot >> 4
UNION ALL
SELECT track_id, record_ms, 2, slot >> 8, COUNT(*) FROM records WHERE slot >> 8 >= 1 GROUP BY track_id, record_ms, slot >> 8
UNION ALL
SELECT track_id, record_ms, 3, slot >> 12, COUNT(*) FROM records WHERE slot >> 12 >= 1 GROUP BY track_id, record_ms, slot >> 12
UNION ALL
SELECT track_id, record_ms, 4, slot >> 16, COUNT(*) FROM records WHERE slot >> 16 >= 1 GROUP BY track_id, record_ms, slot >> 16
UNION ALL
SELECT track_id, record_ms, 5, slot >> 20, COUNT(*) FROM records WHERE slot >> 20 >= 1 GROUP BY track_id, record_ms, slot >> 20
UNION ALL
SELECT track_id, record_ms, 6, slot >> 24, COUNT(*) FROM records WHERE slot >> 24 >= 1 GROUP BY track_id, record_ms, slot >> 24
UNION ALL
SELECT track_id, record_ms, 7, slot >> 28, COUNT(*) FROM records WHERE slot >> 28 >= 1 GROUP BY track_id, record_ms, slot >> 28
UNION ALL
SELECT track_id, record_ms, 8, slot >> 32, COUNT(*) FROM records WHERE slot >> 32 >= 1 GROUP BY track_id, record_ms, slot >> 32;
DROP INDEX records_page;
CREATE INDEX records_page ON records (track_id, record_ms, slot) INCLUDE (user_id, score, name, tuning_json, verified);
DROP INDEX records_with_replay;
CREATE INDEX records_with_replay ON records (track_id, record_ms, slot) WHERE has_replay = 1;
)");
  // Any fixed number works as long as nothing else in the database uses it for an advisory lock.
  dialect.migrationLock = "SELECT pg_advisory_xact_lock(4166960)";
  // A sequence hands out order stamps without holding a lock until commit, so writers on different
  // courses never wait for each other.
  dialect.nextOrder = "SELECT nextval('set_order')";
  return dialect;
}

// The factory keeps its own copy of conninfo because the pool calls it again whenever it opens
// another connection, long after this constructor has returned.
PostgresStorage::PostgresStorage(const std::string& conninfo, size_t poolSize)
    : SqlStorage([conninfo] { return std::make_unique<PostgresConnection>(conninfo); }, PostgresDialect(),
                 poolSize) {}

}  // namespace backend
