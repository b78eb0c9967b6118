#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "backend/SqlConnection.h"
#include "backend/SqlStorage.h"
#include "backend/Storage.h"

namespace backend::test {

enum class DatabaseKind { kSqlite, kPostgres };

std::string KindName(DatabaseKind kind);
// Keeps the parameter readable in test names and failure messages.
inline void PrintTo(DatabaseKind kind, std::ostream* out) {
  *out << KindName(kind);
}

// A private, empty database for one test: a SQLite file in a fresh temp folder, or a fresh
// database on the PostgreSQL server the test run started (MOWRACE_TEST_PG), dropped afterwards.
class TestDatabase {
 public:
  explicit TestDatabase(DatabaseKind kind);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // Null when the kind is not available here (no PostgreSQL configured); the caller skips.
  static std::unique_ptr<TestDatabase> Create(DatabaseKind kind);
  static const char* SkipReason() {
    return "MOWRACE_TEST_PG is not set; scripts/test.sh starts a PostgreSQL server and sets it";
  }

  // What --db / ServerConfig::database take.
  const std::string& Location() const { return location_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::unique_ptr<Storage> Open() const;
  // The schema as a server that knew only its first `version` migrations left it (an older release).
  std::unique_ptr<SqlStorage> OpenAtSchemaVersion(size_t version) const;
  // A bare connection, for writing rows as an older server did.
  std::unique_ptr<SqlConnection> Connect() const;

 private:
  DatabaseKind kind_;
  std::filesystem::path folder_;
  std::string location_;
  std::string adminUrl_;
  std::string databaseName_;
};

}  // namespace backend::test
