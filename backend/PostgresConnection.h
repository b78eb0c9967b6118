#pragma once

#include <string>
#include <unordered_map>

#include "backend/SqlConnection.h"

struct pg_conn;

namespace backend {

class PostgresConnection : public SqlConnection {
 public:
  // `conninfo` is a libpq connection string or postgresql:// URL.
  explicit PostgresConnection(const std::string& conninfo);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
  void ExecuteScript(const std::string& sql) override;
  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() override;

 private:
  const std::string& PreparedName(const std::string& sql, int paramCount);

  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> statements_;
};

}  // namespace backend
