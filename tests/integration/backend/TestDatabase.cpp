#include "tests/integration/backend/TestDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "backend/OpenStorage.h"
#include "backend/PostgresConnection.h"
#include "backend/PostgresStorage.h"
#include "backend/SqliteConnection.h"
#include "backend/SqliteStorage.h"
#include "tests/support/TestPaths.h"

namespace backend::test {
namespace {

void AdminCommand(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  // PQconnectdb returns an object even when connecting fails, so it still has to be released with
  // PQfinish. The message is copied first because it belongs to the connection.
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  // This status means success without rows, so a query such as SELECT would count as a failure
  // here.
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

// Swaps the database name at the end of a postgresql:// URL.
std::string WithDatabase(const std::string& url, const std::string& name) {
  const auto slash = url.rfind('/');
  // Without a database part, the last slash is one of the two in the scheme, at index 11 or 12 and
  // below its length of 13, so the name is appended.
  if (slash == std::string::npos || slash < std::string("postgresql://").size()) return url + "/" + name;
  return url.substr(0, slash + 1) + name;
}

}  // namespace

std::string KindName(DatabaseKind kind) {
  return kind == DatabaseKind::kSqlite ? "Sqlite" : "Postgres";
}

std::unique_ptr<TestDatabase> TestDatabase::Create(DatabaseKind kind) {
  if (kind == DatabaseKind::kPostgres) {
    const char* url = std::getenv("MOWRACE_TEST_PG");
    if (!url || !*url) return nullptr;
  }
  return std::make_unique<TestDatabase>(kind);
}

TestDatabase::TestDatabase(DatabaseKind kind)
    : kind_(kind), folder_(mowrace::test::MakeTempDir("mowrace-backend")) {
  if (kind_ == DatabaseKind::kSqlite) {
    location_ = (folder_ / "server.sqlite").string();
    // databaseName_ stays empty for SQLite, which tells the destructor that there is nothing to
    // drop on a server.
    return;
  }
  adminUrl_ = std::getenv("MOWRACE_TEST_PG");
  std::random_device random;
  // Random digits keep databases on a shared server apart, and the name needs no quoting in SQL.
  databaseName_ = "mowrace_t" + std::to_string(random()) + std::to_string(random());
  AdminCommand(adminUrl_, "CREATE DATABASE " + databaseName_);
  location_ = WithDatabase(adminUrl_, databaseName_);
}

TestDatabase::~TestDatabase() {
  if (!databaseName_.empty()) {
    try {
      // FORCE ends sessions still connected to the database, which would otherwise make the drop
      // fail. An exception must not leave a destructor, hence the catch.
      AdminCommand(adminUrl_, "DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)");
    } catch (const std::exception&) {
      // A database left behind dies with the throw-away server at the end of the run.
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<Storage> TestDatabase::Open() const {
  return OpenStorage(location_);
}

std::unique_ptr<SqlConnection> TestDatabase::Connect() const {
  if (kind_ == DatabaseKind::kSqlite) return std::make_unique<SqliteConnection>(location_);
  return std::make_unique<PostgresConnection>(location_);
}

std::unique_ptr<SqlStorage> TestDatabase::OpenAtSchemaVersion(size_t version) const {
  SqlDialect dialect = kind_ == DatabaseKind::kSqlite ? SqliteDialect() : PostgresDialect();
  if (version > dialect.migrations.size()) throw std::invalid_argument("no such schema version");
  dialect.migrations.resize(version);
  return std::make_unique<SqlStorage>([this] { return Connect(); }, std::move(dialect), 1);
}

}  // namespace backend::test
