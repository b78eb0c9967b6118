// The daemon against clients that hold connections open: idle ones, ones that drip their header or
// body, and a flood of them; and against bodies that are broken rather than large.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "backend/ApiKey.h"
#include "tests/integration/backend/RawConnection.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

const std::string kKey(ApiKey::kDefault);

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One request on a fresh connection; the whole reply, which must come within `wait`.
std::string Exchange(int port, const std::string& request, std::chrono::milliseconds wait = 5000ms) {
  RawConnection connection(port);
  if (!connection.Send(request)) return "";
  return connection.ReadReply(wait);
}

std::string Health(int port) {
  return Exchange(port, "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BackendSlowClientTest : public ::testing::Test {
 protected:
  void SetUp() override { database_ = TestDatabase::Create(DatabaseKind::kSqlite); }
  std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& args, bool quiet = true) {
    return std::make_unique<ServerProcess>(database_->Location(), database_->Folder() / "server.log", args,
                                           quiet);
  }
  std::unique_ptr<TestDatabase> database_;
};

// Thousands of idle connections and dozens of dripping clients, more than there are threads many
// times over, while a fresh client's health checks and registrations are still answered.
TEST_F(BackendSlowClientTest, IdleAndDrippingClientsDoNotHoldTheServer) {
  auto server = Start({"--threads", "8", "--header-timeout", "20000", "--body-timeout", "20000"});
  const int port = server->Port();

  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const size_t idleCount = std::min<size_t>(10000, files.rlim_cur > 600 ? files.rlim_cur - 500 : 100);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (size_t i = 0; i < idleCount; ++i) {
    held.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(held.back()->Connected()) << "connection " << i;
  }
  for (int i = 0; i < 16; ++i) {
    held.push_back(std::make_unique<RawConnection>(port));  // a header that never ends
    held.back()->Send("POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\n");
    held.push_back(std::make_unique<RawConnection>(port));  // a body that never ends
    held.back()->Send(
        "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\napi=");
    held.push_back(std::make_unique<RawConnection>(port));  // kept alive after one request
    held.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
  }

  for (int i = 0; i < 20; ++i) {
    const std::string reply = Health(port);
    ASSERT_NE(reply.find("200 OK"), std::string::npos) << "health check " << i << ": " << reply;
  }
  const std::string created =
      Exchange(port, Post("/api/create_user.json.php", "api=" + kKey + "&name=Ann", "Connection: close\r\n"));
  EXPECT_NE(created.find(R"({"error":0,"user_id":1})"), std::string::npos) << created;
}

// A header or a body whose bytes keep coming, too slowly, is cut at its deadline: arriving bytes do
// not extend it. A kept-alive connection is closed after the idle deadline.
TEST_F(BackendSlowClientTest, DeadlinesDoNotResetOnEveryByte) {
  auto server = Start({"--idle-timeout", "1500", "--header-timeout", "1000", "--body-timeout", "1000"});
  const int port = server->Port();

  auto dripUntilCut = [&](const std::string& opening, char filler) {
    RawConnection connection(port);
    const auto start = std::chrono::steady_clock::now();
    if (!connection.Send(opening)) return std::chrono::steady_clock::duration::max();
    // One byte every 50 ms for up to 8 s: far longer than either deadline.
    for (int i = 0; i < 160; ++i) {
      if (!connection.Send(std::string(1, filler)) || connection.ClosedByServer(50ms)) break;
    }
    return std::chrono::steady_clock::now() - start;
  };
  const auto header = dripUntilCut("POST /api/create_user.json.php HTTP/1.1\r\nX-Slow: ", 'a');
  EXPECT_GE(header, 900ms);
  EXPECT_LT(header, 6s) << "the header deadline was extended by the dripping bytes";
  const auto body = dripUntilCut(
      "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\napi=", 'a');
  EXPECT_GE(body, 900ms);
  EXPECT_LT(body, 6s) << "the body deadline was extended by the dripping bytes";

  RawConnection keptAlive(port);
  ASSERT_TRUE(keptAlive.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_NE(keptAlive.ReadReply(2s).find("200 OK"), std::string::npos);
  EXPECT_TRUE(keptAlive.ClosedByServer(6s));
}

// 64 clients that declare the largest body and then send a byte now and then once took the whole
// body budget for what they declared, and every write was "server busy". Memory is now taken as
// bytes arrive, so writes go on; the drippers fall under the minimum rate once their grace is out and
// are cut. One address sending large bodies for real is held to its own share.
TEST_F(BackendSlowClientTest, DeclaredBodiesTakeNoMemoryAndOneClientCannotTakeItAll) {
  auto server = Start({"--body-grace", "1500", "--min-body-rate", "1024", "--body-timeout", "20000"});
  const int port = server->Port();
  const std::string declared =
      "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\n"
      "Content-Length: 4194304\r\n\r\n";
  std::vector<std::unique_ptr<RawConnection>> drippers;
  for (int i = 0; i < 64; ++i) {
    drippers.push_back(std::make_unique<RawConnection>(port, "127.0.0.3"));
    ASSERT_TRUE(drippers.back()->Send(declared + "a"));
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    const std::string created = Exchange(
        port, Post("/api/create_user.json.php", "api=" + kKey + "&name=Ann", "Connection: close\r\n"));
    ASSERT_NE(created.find("HTTP/1.1 200"), std::string::npos)
        << "write " << i << " during the drip: " << created;
  }
  // A byte every 200 ms is far under the minimum rate: each dripper is cut soon after its grace.
  size_t cut = 0;
  while (cut < drippers.size() && std::chrono::steady_clock::now() - start < 8s) {
    cut = 0;
    for (auto& dripper : drippers) cut += !dripper->Send("a") || dripper->ClosedByServer(1ms);
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(cut, drippers.size()) << "drippers still held after 8 s";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);

  // Four bodies of 4 MB from one address, sent fast but never finished, are that address's share
  // (16 MB); its fifth is refused while another address still writes.
  const std::string nearlyAll(4194304 - 1, 'a');
  std::vector<std::unique_ptr<RawConnection>> heavy;
  for (int i = 0; i < 4; ++i) {
    heavy.push_back(std::make_unique<RawConnection>(port, "127.0.0.4"));
    ASSERT_TRUE(heavy.back()->Send(declared + nearlyAll));
  }
  std::this_thread::sleep_for(300ms);
  RawConnection fifth(port, "127.0.0.4");
  fifth.Send(declared + nearlyAll);
  const std::string refused = fifth.ReadReply(5s);
  EXPECT_NE(refused.find("HTTP/1.1 503"), std::string::npos) << refused;
  EXPECT_NE(refused.find("server busy"), std::string::npos) << refused;
  RawConnection other(port, "127.0.0.5");
  other.Send(Post("/api/create_user.json.php", "api=" + kKey + "&name=Bob", "Connection: close\r\n"));
  const std::string created = other.ReadReply(5s);
  EXPECT_NE(created.find("HTTP/1.1 200"), std::string::npos) << created;
}

// A burst of connections far above the thread count is accepted and answered, none dropped.
TEST_F(BackendSlowClientTest, BurstsOfNewConnectionsAreAllAnswered) {
  auto server = Start({"--threads", "2"});
  const int port = server->Port();
  std::vector<std::unique_ptr<RawConnection>> burst;
  for (int i = 0; i < 1000; ++i) {
    burst.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(burst.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  }
  int answered = 0;
  for (auto& connection : burst) answered += connection->ReadReply(10s).find("200 OK") != std::string::npos;
  EXPECT_EQ(answered, 1000);
}

// Broken and compressed bodies are answered for what they are, not as "too large".
TEST_F(BackendSlowClientTest, BrokenAndCompressedBodiesGetTheirOwnAnswers) {
  auto server = Start({});
  const int port = server->Port();
  const std::string head = "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\n";
  const std::string form = "api=" + kKey + "&name=Bob";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", form.size());
  struct Case {
    const char* why;
    std::string request;
    std::string status;
    std::string message;
  };
  const std::vector<Case> cases{
      {"chunk size that is not hex", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", "400",
       "broken chunked body"},
      {"chunk longer than its size", head + "Transfer-Encoding: chunked\r\n\r\n2\r\nabcdef\r\n0\r\n\r\n",
       "400", "broken chunked body"},
      {"gzip body",
       head + "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\n" + std::string("\x1f\x8b\x08\x00", 4),
       "415", "compressed request bodies are not accepted"},
      {"gzip transfer coding", head + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "415",
       "transfer codings other than chunked are not accepted"},
      {"declared too large", head + "Content-Length: 99999999\r\n\r\n", "413", "request body too large"},
      {"chunked and too large",
       head + "Transfer-Encoding: chunked\r\n\r\n" + "500000\r\n" + std::string(0x500000, 'a') +
           "\r\n0\r\n\r\n",
       "413", "request body too large"},
      {"a well-formed chunked body",
       head + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + form + "\r\n0\r\n\r\n", "200",
       R"("user_id":1)"},
  };
  for (const Case& c : cases) {
    const std::string reply = Exchange(port, c.request);
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 " + c.status) << c.why << ": " << reply;
    EXPECT_NE(reply.find(c.message), std::string::npos) << c.why << ": " << reply;
  }
}

// What a request puts in its path reaches the log escaped, one line per request; a quiet server
// still reports its faults.
TEST_F(BackendSlowClientTest, LogLinesCannotBeForgedAndQuietKeepsFaults) {
  {
    auto server = Start({}, /*quiet=*/false);
    const int port = server->Port();
    Exchange(port,
             "GET /x%0d%0aPOST%20/forged%20200%1b[31m HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    Exchange(port, "GET /\x1b[2J\xff\\ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    server->Terminate();
  }
  const std::string log = ReadFile(database_->Folder() / "server.log");
  for (char c : log) {
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7f)) << "raw byte " << int(byte) << " in the log:\n"
                                                            << log;
  }
  EXPECT_EQ(log.find("\nPOST /forged"), std::string::npos) << log;

  // A database that lost its tables makes every registration fail inside the server.
  auto server = Start({});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database_->Location().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db,
                   "PRAGMA foreign_keys=OFF; DROP TABLE replays; DROP TABLE records; DROP TABLE vs_results; "
                   "DROP TABLE users;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const std::string reply =
      Exchange(server->Port(),
               Post("/api/create_user.json.php", "api=" + kKey + "&name=Ann", "Connection: close\r\n"));
  EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 500") << reply;
  server->Terminate();
  EXPECT_NE(ReadFile(database_->Folder() / "server.log").find("fault in /api/create_user.json.php"),
            std::string::npos);
}

}  // namespace
}  // namespace backend::test
