#include "backend/SqliteConnection.h"

#include <sqlite3.h>

#include <mutex>

#include "backend/SqliteBackup.h"

namespace backend {
namespace {

// The statements are written with PostgreSQL's $N; SQLite's ?N means the same numbered parameter.
std::string ToSqlitePlaceholders(std::string_view sql) {
  std::string out(sql);
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  }
  return out;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  // SQLite's allocation statistics take one process-wide lock on every malloc, which is all the
  // pooled readers would then wait on. Only possible before the library initialises.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  // Players' names and messages are nobody else's business on a shared machine: a new database is
  // its owner's alone, and SQLite gives its -wal and -shm files the same permissions.
  if (!file.empty() && file.native().front() != ':' && !file.native().starts_with("file:"))
    CreatePrivateFile(file);
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError("cannot open " + file.string() + ": " + message);
  }
  // WAL lets the ranking readers run while a record is written; FULL makes every acknowledged
  // write survive a crash of the machine, not just of the process. Reading through a memory map
  // lets all pooled connections share one copy of the pages instead of a cache each; the map asks for
  // as much as the library allows (2 GB in Debian's build), since what lies past it is read with a
  // system call per page.
  sqlite3_busy_timeout(db_, 10000);
  ExecuteScript(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA "
      "mmap_size=68719476736;");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql) {
  if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  const std::string text = ToSqlitePlaceholders(sql);
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                         &statement, nullptr) != SQLITE_OK) {
    Fail("prepare");
  }
  statements_.emplace(std::string(sql), statement);
  return statement;
}

sqlite3_stmt* SqliteConnection::Bound(std::string_view sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* statement = Prepared(sql);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    int rc = SQLITE_OK;
    if (const auto* value = std::get_if<int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(statement, index, *value);
    } else if (const auto* text = std::get_if<std::string>(&params[i])) {
      rc =
          sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) Fail("bind");
  }
  return statement;
}

SqlRows SqliteConnection::Query(std::string_view sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* statement = Bound(sql, params);
  SqlRows rows;
  const int columns = sqlite3_column_count(statement);
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3_reset(statement);
      Fail("step");
    }
    std::vector<SqlValue> cells;
    cells.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_NULL:
          cells.emplace_back(nullptr);
          break;
        case SQLITE_INTEGER:
          cells.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          cells.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    rows.emplace_back(std::move(cells));
  }
  sqlite3_reset(statement);
  return rows;
}

namespace {

// The row a statement stands on.
class SqliteCursor final : public SqlCursor {
 public:
  explicit SqliteCursor(sqlite3_stmt* statement) : statement_(statement) {}
  int64_t Int(size_t column) const override {
    return static_cast<int64_t>(sqlite3_column_int64(statement_, static_cast<int>(column)));
  }
  std::string_view Text(size_t column) const override {
    const int c = static_cast<int>(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, c));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement_, c))};
  }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

void SqliteConnection::ForEachRow(std::string_view sql, const std::vector<SqlValue>& params, RowVisitor visit,
                                  void* context) {
  sqlite3_stmt* statement = Bound(sql, params);
  // Reset however the visit ends, so the statement never holds its read open.
  struct Reset {
    sqlite3_stmt* statement;
    ~Reset() { sqlite3_reset(statement); }
  } reset{statement};
  const SqliteCursor cursor(statement);
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) Fail("step");
    if (!visit(context, cursor)) break;
  }
}

void SqliteConnection::ExecuteScript(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw SqlError("sqlite: " + message);
  }
}

// Kept prepared like every other statement: parsing them anew for each transaction cost a few
// microseconds, a tenth of a ranking read.
void SqliteConnection::BeginWrite() {
  Query("BEGIN IMMEDIATE");
}
void SqliteConnection::BeginRead() {
  Query("BEGIN DEFERRED");
}
void SqliteConnection::Commit() {
  Query("COMMIT");
}
void SqliteConnection::Rollback() {
  // A failed statement may already have ended the transaction; that is not a second failure.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::Fail(const std::string& what) {
  throw SqlError("sqlite " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace backend
