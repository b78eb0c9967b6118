#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace backend {

// A bound parameter or a result cell. PostgreSQL hands back text for every type, SQLite its own
// types; the accessors on SqlRow hide the difference.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

class SqlRow {
 public:
  explicit SqlRow(std::vector<SqlValue> cells) : cells_(std::move(cells)) {}

  bool IsNull(size_t column) const { return std::holds_alternative<std::nullptr_t>(cells_.at(column)); }
  int64_t Int(size_t column) const;
  std::string Text(size_t column) const;

 private:
  std::vector<SqlValue> cells_;
};

using SqlRows = std::vector<SqlRow>;

// The row a query is at, read in place: valid only while the visitor it was handed to runs.
class SqlCursor {
 public:
  virtual int64_t Int(size_t column) const = 0;
  virtual std::string_view Text(size_t column) const = 0;

 protected:
  ~SqlCursor() = default;
};

// Prepared statements kept per SQL text, looked up by the text without copying it first.
struct SqlTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <typename T>
using StatementCache = std::unordered_map<std::string, T, SqlTextHash, std::equal_to<>>;

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database cannot be reached at all (stopped, restarting, unreachable): nothing was done, and the
// same request may succeed a moment later.
class DatabaseUnavailable : public SqlError {
 public:
  using SqlError::SqlError;
};

// One database connection, used by one thread at a time. Statements are written once with $1, $2 …
// placeholders and are prepared on first use and kept, so no value is ever spliced into SQL text.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  virtual SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // Hands the rows to `visit` one at a time as they are read, without copying them out, until it
  // returns false. For the hot reads, where a row's cells would otherwise be copied only to be copied
  // again.
  template <typename Visit>
  void QueryRows(std::string_view sql, const std::vector<SqlValue>& params, Visit&& visit) {
    ForEachRow(
        sql, params, [](void* context, const SqlCursor& row) { return (*static_cast<Visit*>(context))(row); },
        &visit);
  }
  // For statements without parameters that are not worth keeping prepared (schema changes).
  virtual void ExecuteScript(const std::string& sql) = 0;

  // A write transaction takes the write lock at once so two writers never deadlock on an upgrade;
  // a read transaction sees one consistent snapshot.
  virtual void BeginWrite() = 0;
  virtual void BeginRead() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // True once the link to the database is gone (a restarted server closed it); such a connection
  // is never handed out again.
  virtual bool Broken() const { return false; }

 protected:
  using RowVisitor = bool (*)(void* context, const SqlCursor& row);
  virtual void ForEachRow(std::string_view sql, const std::vector<SqlValue>& params, RowVisitor visit,
                          void* context) = 0;
};

}  // namespace backend
