#include "backend/PostgresConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace backend {
namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// libpq ends its messages with a newline, which would break up the one-line error texts built from
// this.
std::string ErrorText(PGconn* conn) {
  std::string text = PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A null result also lands here, since PQresultStatus reports it as a fatal error. The text comes
// from the connection, so this must run before the next command on it.
void CheckResult(PGconn* conn, const PGresult* result, const char* what) {
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw SqlError(std::string("postgres ") + what + ": " + ErrorText(conn));
  }
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& conninfo) {
  // A string libpq cannot parse is refused before libpq reports on it: its parse errors quote the
  // offending text, which may be the password.
  char* parseError = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
  if (!options) {
    PQfreemem(parseError);
    throw SqlError(
        "the PostgreSQL connection string is malformed (check its %-escapes and brackets; it is not shown "
        "because it may hold a password)");
  }
  PQconninfoFree(options);
  // A database host that drops packets would otherwise hold a request thread for minutes per
  // attempt; a connect_timeout in the string itself wins over this one.
  const char* keywords[] = {"connect_timeout", "dbname", nullptr};
  const char* values[] = {"5", conninfo.c_str(), nullptr};
  conn_ = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The message names the host, which helps; anything of the credentials is cut out.
    const std::string message = conn_ ? WithoutCredentials(ErrorText(conn_), conninfo) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseUnavailable("cannot connect to PostgreSQL: " + message);
  }
  ExecuteScript("SET client_min_messages = warning");
}

std::string PostgresConnection::WithoutCredentials(std::string message, const std::string& conninfo) {
  std::vector<std::string> secrets{conninfo};
  // The user and password part of a URL, as written (possibly %-escaped).
  if (const auto scheme = conninfo.find("://"); scheme != std::string::npos) {
    const auto hostStart = scheme + 3;
    const auto at = conninfo.find('@', hostStart);
    if (at != std::string::npos) {
      const std::string userInfo = conninfo.substr(hostStart, at - hostStart);
      secrets.push_back(userInfo);
      if (const auto colon = userInfo.find(':'); colon != std::string::npos)
        secrets.push_back(userInfo.substr(colon + 1));
    }
  }
  // And the password as libpq decoded it.
  if (PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr)) {
    // The array ends with an entry whose keyword is null. The decoded value can differ from the
    // written one: "a%20b" in the URL is "a b" here.
    for (PQconninfoOption* option = options; option->keyword; ++option) {
      if (option->val && std::string_view(option->keyword) == "password") secrets.emplace_back(option->val);
    }
    PQconninfoFree(options);
  }
  // Longest first, so a password inside the whole string is not left half cut.
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& secret : secrets) {
    // An empty text, as from "bob:@db", would match at every position.
    if (secret.empty()) continue;
    // The search goes on behind the five asterisks just written, so a secret that is itself an
    // asterisk cannot match its own replacement forever.
    for (auto at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 5))
      message.replace(at, secret.size(), "*****");
  }
  return message;
}

PostgresConnection::~PostgresConnection() {
  PQfinish(conn_);
}

const std::string& PostgresConnection::PreparedName(std::string_view sql, int paramCount) {
  if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
  std::string name = std::to_string(statements_.size());
  name.insert(0, 1, 's');
  const std::string text(sql);
  ResultPtr result(PQprepare(conn_, name.c_str(), text.c_str(), paramCount, nullptr), &PQclear);
  CheckResult(conn_, result.get(), "prepare");
  return statements_.emplace(text, std::move(name)).first->second;
}

ResultPtr PostgresConnection::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
  const int count = static_cast<int>(params.size());
  const std::string& name = PreparedName(sql, count);

  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (size_t i = 0; i < params.size(); ++i) {
    if (const auto* value = std::get_if<int64_t>(&params[i])) {
      texts[i] = std::to_string(*value);
      values[i] = texts[i].c_str();
    } else if (const auto* text = std::get_if<std::string>(&params[i])) {
      values[i] = text->c_str();
    }
  }
  ResultPtr result(PQexecPrepared(conn_, name.c_str(), count, values.data(), nullptr, nullptr, 0), &PQclear);
  CheckResult(conn_, result.get(), "query");
  return result;
}

SqlRows PostgresConnection::Query(std::string_view sql, const std::vector<SqlValue>& params) {
  const ResultPtr result = Execute(sql, params);
  SqlRows rows;
  const int tuples = PQntuples(result.get());
  const int fields = PQnfields(result.get());
  rows.reserve(static_cast<size_t>(tuples));
  for (int r = 0; r < tuples; ++r) {
    std::vector<SqlValue> cells;
    cells.reserve(static_cast<size_t>(fields));
    for (int c = 0; c < fields; ++c) {
      if (PQgetisnull(result.get(), r, c)) {
        cells.emplace_back(nullptr);
      } else {
        cells.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                       static_cast<size_t>(PQgetlength(result.get(), r, c))));
      }
    }
    rows.emplace_back(std::move(cells));
  }
  return rows;
}

namespace {

// A row of a result PostgreSQL sent as text.
class PostgresCursor final : public SqlCursor {
 public:
  PostgresCursor(const PGresult* result, int row) : result_(result), row_(row) {}
  int64_t Int(size_t column) const override {
    const std::string_view text = Text(column);
    int64_t value = 0;
    if (text.empty()) return 0;  // NULL
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
      throw SqlError("column " + std::to_string(column) + " is not an integer");
    return value;
  }
  std::string_view Text(size_t column) const override {
    const int c = static_cast<int>(column);
    return {PQgetvalue(result_, row_, c), static_cast<size_t>(PQgetlength(result_, row_, c))};
  }

 private:
  const PGresult* result_;
  int row_;
};

}  // namespace

void PostgresConnection::ForEachRow(std::string_view sql, const std::vector<SqlValue>& params,
                                    RowVisitor visit, void* context) {
  const ResultPtr result = Execute(sql, params);
  const int tuples = PQntuples(result.get());
  for (int r = 0; r < tuples; ++r) {
    if (!visit(context, PostgresCursor(result.get(), r))) break;
  }
}

void PostgresConnection::ExecuteScript(const std::string& sql) {
  ResultPtr result(PQexec(conn_, sql.c_str()), &PQclear);
  CheckResult(conn_, result.get(), "exec");
}

void PostgresConnection::BeginWrite() {
  ExecuteScript("BEGIN ISOLATION LEVEL READ COMMITTED");
}
void PostgresConnection::BeginRead() {
  ExecuteScript("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}
void PostgresConnection::Commit() {
  ExecuteScript("COMMIT");
}
void PostgresConnection::Rollback() {
  if (Broken()) return;
  ResultPtr result(PQexec(conn_, "ROLLBACK"), &PQclear);
}

bool PostgresConnection::Broken() const {
  return PQstatus(conn_) == CONNECTION_BAD;
}

}  // namespace backend
