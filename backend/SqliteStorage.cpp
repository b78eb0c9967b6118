#include "backend/SqliteStorage.h"

#include "backend/SqliteConnection.h"

namespace backend {
namespace {

SqlDialect SqliteDialect() {
  SqlDialect dialect;
  // AUTOINCREMENT: a user id is never handed out twice, even after the newest user is removed.
  dialect.migrations.push_back(R"(
CREATE TABLE users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  attachment_id INTEGER NOT NULL DEFAULT 0,
  message_json TEXT
);
CREATE TABLE records (
  track_id TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users (id),
  record_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  score INTEGER NOT NULL,
  tuning_json TEXT NOT NULL,
  has_replay INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (track_id, user_id)
) WITHOUT ROWID;
CREATE INDEX records_by_time ON records (track_id, record_ms, seq);
CREATE INDEX records_with_replay ON records (track_id, record_ms, seq) WHERE has_replay = 1;
CREATE TABLE replays (
  track_id TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users (id),
  replay_json TEXT NOT NULL,
  attachment_id INTEGER NOT NULL,
  PRIMARY KEY (track_id, user_id)
);
CREATE TABLE rank_buckets (
  track_id TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket INTEGER NOT NULL,
  n INTEGER NOT NULL,
  PRIMARY KEY (track_id, level, bucket)
) WITHOUT ROWID;
CREATE TABLE vs_results (
  user_id INTEGER PRIMARY KEY REFERENCES users (id),
  win_count INTEGER NOT NULL,
  loss_count INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  tuning_json TEXT NOT NULL
);
CREATE INDEX vs_by_wins ON vs_results (win_count DESC, seq);
CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO counters (name, value) VALUES ('set_order', 0);
)");
  dialect.nextOrder = "UPDATE counters SET value = value + 1 WHERE name = 'set_order' RETURNING value";
  return dialect;
}

}  // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& file, size_t poolSize)
    : SqlStorage([file] { return std::make_unique<SqliteConnection>(file); }, SqliteDialect(), poolSize) {}

}  // namespace backend
