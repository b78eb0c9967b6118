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

  // libpq's own messages may quote the connection string, a malformed one whole. This returns
  // `message` with every secret of `conninfo` (the password, the user and password part of a URL,
  // and the whole string) cut out, so that nothing it prints can carry a credential.
  static std::string WithoutCredentials(std::string message, const std::string& conninfo);

  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
  void ExecuteScript(const std::string& sql) override;
  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() override;
  bool Broken() const override;

 private:
  const std::string& PreparedName(const std::string& sql, int paramCount);

  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> statements_;
};

}  // namespace backend
