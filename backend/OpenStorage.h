#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "backend/Storage.h"

namespace backend {

// "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is a SQLite file path
// (optionally written "sqlite:path").
std::unique_ptr<Storage> OpenStorage(const std::string& database, size_t connections = 4);

}  // namespace backend
