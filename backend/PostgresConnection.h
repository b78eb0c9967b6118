#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "backend/SqlConnection.h"

struct pg_conn;
struct pg_result;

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

  SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void ExecuteScript(const std::string& sql) override;
  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() override;
  bool Broken() const override;

 protected:
  void ForEachRow(std::string_view sql, const std::vector<SqlValue>& params, RowVisitor visit,
                  void* context) override;

 private:
  const std::string& PreparedName(std::string_view sql, int paramCount);
  // Runs the statement of `sql` with `params`; the result is checked.
  std::unique_ptr<pg_result, void (*)(pg_result*)> Execute(std::string_view sql,
                                                           const std::vector<SqlValue>& params);

  pg_conn* conn_ = nullptr;
  StatementCache<std::string> statements_;
};

}  // namespace backend
