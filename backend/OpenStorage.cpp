/*
 * Picks the storage engine by the prefix of the database string and hands on the connection count
 * as its pool size.
 */
#include "backend/OpenStorage.h"

#include "backend/PostgresStorage.h"
#include "backend/SqliteStorage.h"

namespace backend {

std::unique_ptr<Storage> OpenStorage(const std::string& database, size_t connections) {
  if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
    return std::make_unique<PostgresStorage>(database, connections);
  }
  // "sqlite:" is seven characters long, so "sqlite:a.db" becomes "a.db".
  const std::string path = database.starts_with("sqlite:") ? database.substr(7) : database;
  return std::make_unique<SqliteStorage>(path, connections);
}

}  // namespace backend
