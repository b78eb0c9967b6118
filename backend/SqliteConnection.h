/*
 * Runs SQL on the one SQLite handle it owns, preparing each distinct statement once and reusing
 * it. The handle is opened without SQLite's own mutex, so only one thread at a time may use a
 * connection.
 */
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

  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
  void ExecuteScript(const std::string& sql) override;
  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() override;

 private:
  sqlite3_stmt* Prepared(const std::string& sql);
  [[noreturn]] void Fail(const std::string& what);

  sqlite3* db_ = nullptr;
  // Keyed by the SQL as passed in, before its placeholders are converted; finalized before db_
  // closes.
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace backend
