#pragma once

#include <filesystem>

#include "backend/SqlStorage.h"

namespace backend {

// The schema and its migrations in SQLite's dialect.
SqlDialect SqliteDialect();

// The default store: one SQLite file in WAL mode, created and migrated on open.
class SqliteStorage : public SqlStorage {
 public:
  explicit SqliteStorage(const std::filesystem::path& file, size_t poolSize = 4);
};

}  // namespace backend
