#pragma once

#include <string>

#include "backend/SqlStorage.h"

namespace backend {

// The schema and its migrations in PostgreSQL's dialect.
SqlDialect PostgresDialect();

// The store for a shared deployment; several servers may use one database.
class PostgresStorage : public SqlStorage {
 public:
  explicit PostgresStorage(const std::string& conninfo, size_t poolSize = 4);
};

}  // namespace backend
