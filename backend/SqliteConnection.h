#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "backend/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void ExecuteScript(const std::string& sql) override;
  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() override;

 protected:
  void ForEachRow(std::string_view sql, const std::vector<SqlValue>& params, RowVisitor visit,
                  void* context) override;

 private:
  sqlite3_stmt* Prepared(std::string_view sql);
  // Binds `params` to the statement of `sql`, reset for a new run.
  sqlite3_stmt* Bound(std::string_view sql, const std::vector<SqlValue>& params);
  [[noreturn]] void Fail(const std::string& what);

  sqlite3* db_ = nullptr;
  StatementCache<sqlite3_stmt*> statements_;
};

}  // namespace backend
