// The daemon as an operator runs it on the internet: what its files let others read, what its log and
// its metrics show, which records it refuses, and a backup taken while players write.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "backend/ApiKey.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/RawConnection.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

const std::string kKey(ApiKey::kDefault);
constexpr const char* kTuning = R"({"speed":1,"steering":3,"accel":0})";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Get(int port, const std::string& target, const std::string& method = "GET",
                const std::string& headers = "") {
  RawConnection connection(port);
  connection.Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                  "Connection: close\r\n\r\n");
  return connection.ReadUntilClosed(5000ms);
}

int Status(const std::string& reply) {
  return reply.size() >= 12 && reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

std::string Body(const std::string& reply) {
  const auto end = reply.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

unsigned Mode(const std::filesystem::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return 07777;
  return info.st_mode & 0777;
}

Fields Record(int64_t userId, const std::string& track, int64_t recordMs) {
  return {{"user_id", std::to_string(userId)},
          {"name", "Ann"},
          {"record", std::to_string(recordMs)},
          {"score", "1"},
          {"track_id", track},
          {"tuning_data", kTuning},
          {"replay_data", "[]"},
          {"attachment_id", "0"}};
}

class BackendOperatorTest : public ::testing::Test {
 protected:
  void SetUp() override { database_ = TestDatabase::Create(DatabaseKind::kSqlite); }
  std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& args = {}, bool quiet = true,
                                       const std::string& logName = "server.log") {
    return std::make_unique<ServerProcess>(database_->Location(), database_->Folder() / logName, args, quiet);
  }
  std::filesystem::path Log(const std::string& name = "server.log") const {
    return database_->Folder() / name;
  }
  std::unique_ptr<TestDatabase> database_;
};

// The players' names and messages are nobody else's on a shared machine, and neither is the WAL
// that holds the newest of them.
TEST_F(BackendOperatorTest, ANewDatabaseAndItsLogFilesAreTheOwnersAlone) {
  const mode_t before = umask(022);
  auto server = Start();
  umask(before);
  ApiClient client("127.0.0.1", server->Port(), "/api", kKey);
  ASSERT_EQ(client.Post("create_user.json.php", {{"name", "Ann"}}).status, 200);
  const std::string file = database_->Location();
  for (const std::string& path : {file, file + "-wal", file + "-shm"})
    EXPECT_EQ(Mode(path), 0600u) << path << " is " << std::oct << Mode(path);
}

// One line per request with what an operator greps for, and never the query: a client may have put
// the access key there.
TEST_F(BackendOperatorTest, TheAccessLogHasTimeClientPathStatusBytesAndDurationButNoQuery) {
  const std::regex line(
      R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z) (\S+) (GET|POST|HEAD) (\S+) (\d{3}) (\d+) (\d+\.\d)ms$)");
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string client;
  };
  const std::vector<Case> cases{
      {"no proxy named: a forwarded address is the client's own claim", {}, "127.0.0.1"},
      {"the named proxy's forwarded address is the client", {"--trusted-proxy", "127.0.0.1"}, "203.0.113.7"},
  };
  for (const Case& c : cases) {
    {
      auto server = Start(c.args, /*quiet=*/false);
      const std::string health =
          Get(server->Port(), "/healthz?api=" + kKey, "GET", "X-Forwarded-For: 203.0.113.7\r\n");
      ASSERT_EQ(Status(health), 200) << health;
      ApiClient client("127.0.0.1", server->Port(), "/api", kKey);
      ASSERT_EQ(client.Post("create_user.json.php", {{"name", "Ann"}}).status, 200);
      server->Terminate();
    }
    const std::string log = ReadFile(Log());
    EXPECT_EQ(log.find(kKey), std::string::npos) << c.why << ": the key reached the log:\n" << log;
    std::istringstream lines(log);
    std::vector<std::string> kept;
    for (std::string text; std::getline(lines, text);) kept.push_back(text);
    int matched = 0;
    for (const std::string& text : kept) {
      std::smatch m;
      if (!std::regex_match(text, m, line)) continue;
      ++matched;
      if (m[4] == "/healthz") {
        EXPECT_EQ(m[2], c.client) << c.why << ": " << text;
        EXPECT_EQ(m[3], "GET");
        EXPECT_EQ(m[5], "200");
        EXPECT_EQ(m[6], "15") << text;  // {"status":"ok"}
      } else {
        EXPECT_EQ(m[4], "/api/create_user.json.php") << text;
        EXPECT_EQ(m[2], "127.0.0.1") << text;  // the library client sends no forwarded header
      }
      // The time is today's, in UTC.
      const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
      std::tm utc{};
      gmtime_r(&now, &utc);
      char day[16];
      std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
      EXPECT_TRUE(m[1].str().starts_with(day) || utc.tm_hour == 0) << text;
    }
    EXPECT_EQ(matched, 2) << c.why << ":\n" << log;
  }
}

// Load balancers and monitors probe with HEAD; the reply is the GET's header without its body.
TEST_F(BackendOperatorTest, HeadOnTheHealthCheckAnswersLikeGetWithoutTheBody) {
  auto server = Start();
  const std::string get = Get(server->Port(), "/healthz");
  const std::string head = Get(server->Port(), "/healthz", "HEAD");
  EXPECT_EQ(Status(head), 200) << head;
  EXPECT_EQ(Body(head), "") << head;
  EXPECT_NE(head.find("Content-Length: " + std::to_string(Body(get).size())), std::string::npos) << head;
}

// /metrics is off unless the operator gives it a token of its own: the access key travels in every
// copy of the game, and the figures are not the players' business.
TEST_F(BackendOperatorTest, MetricsNeedTheirOwnTokenAndCountWhatWasAnswered) {
  {
    auto server = Start();
    EXPECT_EQ(Status(Get(server->Port(), "/metrics")), 404);
  }
  const auto tokenFile = database_->Folder() / "metrics.token";
  std::ofstream(tokenFile) << "scrape-me-7Qx\n";
  auto server = Start({"--metrics-key-file", tokenFile.string()});
  const int port = server->Port();
  ApiClient client("127.0.0.1", port, "/api", kKey);
  ASSERT_EQ(client.Post("create_user.json.php", {{"name", "Ann"}}).status, 200);
  ASSERT_EQ(client.Post("create_user.json.php", {{"name", "Bob"}}).status, 200);
  ApiClient stranger("127.0.0.1", port, "/api", "wrong-key");
  ASSERT_EQ(stranger.Post("create_user.json.php", {{"name", "Eve"}}).status, 403);
  ASSERT_EQ(Status(Get(port, "/made/up/path")), 404);

  const std::vector<std::pair<std::string, int>> refused{
      {"", 403}, {"Authorization: Bearer nope\r\n", 403}, {"Authorization: Bearer " + kKey + "\r\n", 403}};
  for (const auto& [header, status] : refused)
    EXPECT_EQ(Status(Get(port, "/metrics", "GET", header)), status) << header;

  const std::string reply = Get(port, "/metrics", "GET", "Authorization: Bearer scrape-me-7Qx\r\n");
  ASSERT_EQ(Status(reply), 200) << reply;
  EXPECT_NE(reply.find("Content-Type: text/plain; version=0.0.4"), std::string::npos) << reply;
  const std::string text = Body(reply);
  for (const std::string expected : {
           "mowrace_http_requests_total{script=\"create_user.json.php\",status=\"200\"} 2\n",
           "mowrace_http_requests_total{script=\"create_user.json.php\",status=\"403\"} 1\n",
           "mowrace_http_requests_total{script=\"other\",status=\"404\"} 1\n",
           "mowrace_http_requests_total{script=\"metrics\",status=\"403\"} 3\n",
           "mowrace_http_request_duration_seconds_bucket{script=\"create_user.json.php\",le=\"+Inf\"} 3\n",
           "mowrace_http_request_duration_seconds_count{script=\"create_user.json.php\"} 3\n",
           "# TYPE mowrace_http_request_duration_seconds histogram\n",
           "mowrace_database_errors_total 0\n",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << "missing " << expected << "in:\n" << text;
  // The made-up path is counted, but never becomes a label of its own.
  EXPECT_EQ(text.find("made"), std::string::npos) << text;
}

// The server knows the game's courses from its assets: records, rankings and ghosts of courses the
// game does not have are refused, and names that reorder the text around them are not names.
TEST_F(BackendOperatorTest, CoursesTheGameDoesNotHaveAndReorderingNamesAreRefused) {
  auto server = Start();
  ApiClient client("127.0.0.1", server->Port(), "/api", kKey);
  const ApiReply user = client.Post("create_user.json.php", {{"name", "Ann"}});
  ASSERT_EQ(user.status, 200) << user.body;
  const int64_t userId = user.json.at("user_id").get<int64_t>();

  const std::vector<std::pair<std::string, int>> courses{
      {"0000", 400}, {"9999", 400}, {"0021", 400}, {"0001", 200}, {"0020", 200}};
  for (const auto& [track, status] : courses) {
    const ApiReply saved = client.Post("insert_record.json.php", Record(userId, track, 50000));
    EXPECT_EQ(saved.status, status) << "course " << track << ": " << saved.body;
    const ApiReply ranking =
        client.Post("select_ranking.json.php", {{"user_id", "0"}, {"track_id", track}, {"page", "0"}});
    EXPECT_EQ(ranking.status, status) << "ranking of course " << track << ": " << ranking.body;
    if (status == 400) EXPECT_NE(saved.body.find("no such course"), std::string::npos) << saved.body;
  }

  const std::vector<std::pair<std::string, int>> names{
      {"\xe2\x80\xae"
       "evil",
       400},  // drawn as "live"
      {"ab\xe2\x81\xa6"
       "cd",
       400},                              // a left-to-right isolate
      {std::string(32, 'W'), 200},        // long without a space: the share page wraps it
      {"\xd8\xb9\xd9\x84\xd9\x8a", 200},  // an Arabic name is a name
  };
  for (const auto& [name, status] : names) {
    const ApiReply reply = client.Post("create_user.json.php", {{"name", name}});
    EXPECT_EQ(reply.status, status) << name << ": " << reply.body;
  }
}

// The schema migrates itself at start; a server older than its database refuses to start, says why,
// and leaves the database alone.
TEST_F(BackendOperatorTest, AServerOlderThanItsDatabaseRefusesToStartAndChangesNothing) {
  Start().reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database_->Location().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string refusal;
  try {
    Start({}, true, "older.log");
  } catch (const std::runtime_error& error) {
    refusal = error.what();
  }
  EXPECT_NE(refusal.find("written by a newer server (schema 99, this server knows up to"), std::string::npos)
      << refusal;
  sqlite3_stmt* version = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &version, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), 99);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

// Under systemd (Type=notify) the manager learns when the server answers and when it stops.
TEST_F(BackendOperatorTest, TellsTheServiceManagerWhenItIsReadyAndWhenItStops) {
  const auto path = database_->Folder() / "notify.socket";
  const int manager = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(manager, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  auto receive = [&] {
    pollfd p{manager, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return std::string();
    char buffer[256];
    const ssize_t got = recv(manager, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
  };
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  auto server = Start();
  unsetenv("NOTIFY_SOCKET");
  EXPECT_EQ(receive(), "READY=1");
  EXPECT_EQ(Status(Get(server->Port(), "/healthz")), 200);
  server->Terminate();
  EXPECT_EQ(receive(), "STOPPING=1");
  close(manager);
}

// A backup taken while two clients keep writing holds every record acknowledged before it began, and
// a server started on the restored copy serves them.
TEST_F(BackendOperatorTest, ABackupTakenWhilePlayersWriteRestoresEveryEarlierRecord) {
  auto server = Start();
  const int port = server->Port();
  std::mutex mutex;
  std::vector<std::pair<int64_t, int64_t>> acked;  // user, record
  std::atomic<bool> stop{false};
  auto writer = [&] {
    ApiClient client("127.0.0.1", port, "/api", kKey);
    while (!stop) {
      const ApiReply user = client.Post("create_user.json.php", {{"name", "Ann"}});
      if (user.status != 200) return;
      const int64_t userId = user.json.at("user_id").get<int64_t>();
      const int64_t recordMs = 40000 + userId % 700;
      if (client.Post("insert_record.json.php", Record(userId, "0002", recordMs)).status != 200) return;
      std::lock_guard lock(mutex);
      acked.emplace_back(userId, recordMs);
    }
  };
  std::thread first(writer), second(writer);
  auto ackedNow = [&] {
    std::lock_guard lock(mutex);
    return acked;
  };
  while (ackedNow().size() < 40) std::this_thread::sleep_for(5ms);

  const auto before = ackedNow();
  const auto copy = database_->Folder() / "backup.sqlite";
  const int rc = ServerProcess::Run({"backup", "--db", database_->Location(), "--to", copy.string()},
                                    database_->Folder() / "backup.log");
  const size_t during = ackedNow().size() - before.size();
  stop = true;
  first.join();
  second.join();
  ASSERT_EQ(rc, 0) << ReadFile(database_->Folder() / "backup.log");
  EXPECT_EQ(Mode(copy), 0600u);
  EXPECT_FALSE(std::filesystem::exists(copy.string() + ".partial"));
  server->Terminate();
  std::cerr << "records acknowledged while the backup ran: " << during << "\n";

  // Restoring is putting the copy in the database's place while no server runs.
  std::filesystem::remove(database_->Location());
  std::filesystem::remove(database_->Location() + "-wal");
  std::filesystem::remove(database_->Location() + "-shm");
  std::filesystem::copy_file(copy, database_->Location());
  server = Start({}, true, "restored.log");
  ApiClient client("127.0.0.1", server->Port(), "/api", kKey);
  for (const auto& [userId, recordMs] : before) {
    const ApiReply reply =
        client.Post("select_user.json.php", {{"user_id", std::to_string(userId)}, {"track_id", "0002"}});
    EXPECT_EQ(reply.json.value("record", ""), std::to_string(recordMs)) << "user " << userId;
  }

  // Nothing to back up is an error, not an empty copy.
  EXPECT_NE(ServerProcess::Run({"backup", "--db", (database_->Folder() / "none.sqlite").string(), "--to",
                                (database_->Folder() / "none-copy.sqlite").string()},
                               database_->Folder() / "backup.log"),
            0);
  EXPECT_FALSE(std::filesystem::exists(database_->Folder() / "none-copy.sqlite"));
}

}  // namespace
}  // namespace backend::test
