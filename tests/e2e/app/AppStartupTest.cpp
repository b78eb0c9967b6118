// The game program run the way a player runs it: from any folder, installed or from the build, with
// broken files, and beside other game servers on the machine.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/e2e/app/AppProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::AppProcess;
namespace fs = std::filesystem;

constexpr auto kRunTimeout = std::chrono::seconds(90);

int FreePort() {
  return mowrace::test::FreeLoopbackPort();
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The port of "mowrace: game server http://127.0.0.1:PORT/api (...)"; 0 when the line is not there.
int ServerPort(const std::string& line) {
  std::smatch m;
  static const std::regex kServer(R"(game server http://127\.0\.0\.1:(\d+)/api)");
  return std::regex_search(line, m, kServer) ? std::stoi(m[1]) : 0;
}

class AppStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = mowrace::test::CurrentEnvironment();
    // The game finds its own assets; settings and servers of whoever runs the tests stay out.
    for (const char* name : {"MOWRACE_ASSETS", "MOWRACE_CONFIG", "MOWRACE_SERVER_URL", "MOWRACE_API_KEY"})
      env_.erase(name);
    env_["XDG_CONFIG_HOME"] = (dir_ / "config").string();
    env_["MOWRACE_PROFILE_DIR"] = profile_.string();
    env_["MOWRACE_EMBEDDED_PORT"] = std::to_string(FreePort());
    fs::create_directories(dir_ / "logs");
  }

  std::unique_ptr<AppProcess> Start(const fs::path& program, std::vector<std::string> args,
                                    const fs::path& cwd = "/") {
    return std::make_unique<AppProcess>(program, std::move(args), env_, cwd, dir_ / "logs");
  }
  std::unique_ptr<AppProcess> StartGame(std::vector<std::string> args) {
    return Start(game_, std::move(args));
  }

  // A copy of the shipped assets with one file changed.
  fs::path BrokenAssets(const std::string& file, const std::function<std::string(std::string)>& edit) {
    const fs::path copy = dir_ / "assets";
    fs::copy(mowrace::test::AssetDir(), copy, fs::copy_options::recursive);
    WriteFile(copy / file, edit(ReadFile(copy / file)));
    return copy;
  }

  fs::path dir_ = mowrace::test::MakeTempDir("app-startup");
  fs::path profile_ = dir_ / "profile";
  fs::path game_ = fs::absolute(mowrace::test::BuiltBinary("apps/mowrace/mowrace"));
  AppProcess::Environment env_;
};

TEST_F(AppStartupTest, RunsHeadlessFromAnotherWorkingDirectory) {
  auto game = StartGame({"--headless", "--frames", "120"});
  EXPECT_EQ(game->Wait(kRunTimeout), 0) << game->Stderr();
}

TEST_F(AppStartupTest, AnInstalledCopyRunsFromItsPrefix) {
  const fs::path prefix = dir_ / "prefix";
  auto install = Start(CMAKE_COMMAND_PATH,
                       {"--install", mowrace::test::BuiltBinary("").string(), "--prefix", prefix.string()});
  ASSERT_EQ(install->Wait(kRunTimeout), 0) << install->Stderr();
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/mowrace.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/mowrace-server"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/mowrace-room"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/mowrace/assets/Courses/Track0001.course"));

  auto game = Start(prefix / "bin/mowrace", {"--headless", "--race", "Track0002", "--frames", "120"});
  EXPECT_EQ(game->Wait(kRunTimeout), 0) << game->Stderr();
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  // The asset file to break and how, or none.
  const char* file;
  std::function<std::string(std::string)> edit;
  std::string assets;  // MOWRACE_ASSETS when not broken assets ("" = leave unset)
  int exitCode;
  std::vector<std::string> message;  // each must appear on stderr
};

TEST_F(AppStartupTest, FailuresEndWithOneMessageAndTheirExitCode) {
  const std::vector<FailureCase> cases = {
      {"bad argument",
       {"--frames", "many"},
       nullptr,
       nullptr,
       "",
       2,
       {"mowrace: --frames needs a whole number of frames, got 'many'", "usage: mowrace"}},
      {"missing asset folder",
       {"--headless", "--frames", "10"},
       nullptr,
       nullptr,
       "/no/such/assets",
       1,
       {"mowrace: cannot find the game's assets", "/no/such/assets", "MOWRACE_ASSETS"}},
      {"asset folder without data",
       {"--headless", "--frames", "10"},
       nullptr,
       nullptr,
       "/",
       1,
       {"mowrace: cannot find the game's assets"}},
      {"broken master data",
       {"--headless", "--frames", "10"},
       "MasterData/MasterShop.json",
       [](std::string text) { return text.substr(0, text.find('\n', 1) + 1) + "{ oops\n"; },
       "",
       1,
       {"mowrace: the game data is broken: ", "MasterData/MasterShop.json:2", "line 2"}},
      {"broken course",
       {"--headless", "--race", "Track0003", "--frames", "60"},
       "Courses/Track0003.course",
       [](std::string text) { return "type ghost\nlaps x\n" + text; },
       "",
       1,
       {"mowrace: a course cannot be loaded: Courses/Track0003.course:"}},
      // A view layout cut in half is found at start, a layout that parses but lacks a part its view
      // binds is found when the view first opens; either ends the game with the file.
      {"view layout cut in half",
       {"--headless", "--frames", "60"},
       "UI/Views/menuView.json",
       [](std::string text) {
         size_t cut = 0;
         for (int line = 0; line < 400; ++line) cut = text.find('\n', cut) + 1;
         return text.substr(0, cut);
       },
       "",
       1,
       {"mowrace: the game data is broken: ", "UI/Views/menuView.json:401", "line 401"}},
      {"view layout without a part its view needs",
       {"--headless", "--frames", "60"},
       "UI/Views/fadeView.json",
       [](std::string text) { return text.replace(text.find("\"FadeBg\""), 8, "\"FadeBgX\""); },
       "",
       1,
       {"mowrace: a view layout is broken: ", "UI/Views/fadeView.json: ", "FadeBg"}},
      {"unknown course",
       {"--headless", "--race", "Track9999", "--frames", "60"},
       nullptr,
       nullptr,
       "",
       2,
       {"mowrace: there is no course named 'Track9999'"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    env_.erase("MOWRACE_ASSETS");
    if (c.file != nullptr) {
      fs::remove_all(dir_ / "assets");
      env_["MOWRACE_ASSETS"] = BrokenAssets(c.file, c.edit).string();
    } else if (!std::string(c.assets).empty()) {
      env_["MOWRACE_ASSETS"] = c.assets;
    }
    auto game = StartGame(c.args);
    EXPECT_EQ(game->Wait(kRunTimeout), c.exitCode);
    const std::string err = game->Stderr();
    for (const std::string& part : c.message) EXPECT_NE(err.find(part), std::string::npos) << err;
    EXPECT_EQ(err.find("terminate called"), std::string::npos) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  }
}

// ---- The embedded server: shared only with this user's own copies of the game ----

class EmbeddedServerTest : public AppStartupTest {
 protected:
  fs::path ServerFile() const { return profile_ / "run" / "embedded-server.json"; }
  int DefaultPort() const { return std::stoi(env_.at("MOWRACE_EMBEDDED_PORT")); }

  // A copy of the game that keeps running; the port of the server it talks to.
  std::pair<std::unique_ptr<AppProcess>, int> RunningGame() {
    auto game = StartGame({"--headless", "--frames", "100000000"});
    const auto line = game->WaitForLine("game server", kRunTimeout);
    EXPECT_TRUE(line.has_value()) << game->Stderr();
    return {std::move(game), line ? ServerPort(*line) : 0};
  }

  // A short run of the game; the line naming its server.
  std::string ShortRunServerLine() {
    auto game = StartGame({"--headless", "--frames", "30"});
    EXPECT_EQ(game->Wait(kRunTimeout), 0) << game->Stderr();
    std::istringstream lines(game->Stderr());
    for (std::string line; std::getline(lines, line);)
      if (line.find("game server") != std::string::npos) return line;
    return "";
  }
};

TEST_F(EmbeddedServerTest, AServerAnsweringTheBuiltInKeyOnTheDefaultPortIsNotUsed) {
  // Somebody else's server on the port the game would take, taking the key every copy of the game
  // used to know.
  const int port = DefaultPort();
  auto stranger = Start(fs::absolute(mowrace::test::BuiltBinary("apps/mowrace-server/mowrace-server")),
                        {"--listen", "127.0.0.1:" + std::to_string(port), "--db",
                         (dir_ / "stranger.sqlite").string(), "--quiet"});
  // Wait until it answers, so the game really meets it there.
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }

  const std::string line = ShortRunServerLine();
  EXPECT_NE(line.find("(started here)"), std::string::npos) << line;
  EXPECT_NE(ServerPort(line), 0) << line;
  EXPECT_NE(ServerPort(line), port) << line;
}

TEST_F(EmbeddedServerTest, OurOwnRunningServerIsReusedThroughAPrivateFile) {
  auto [first, port] = RunningGame();
  ASSERT_NE(port, 0);
  struct stat file {
  }, folder{};
  ASSERT_EQ(stat(ServerFile().c_str(), &file), 0);
  ASSERT_EQ(stat(ServerFile().parent_path().c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  const auto announced = nlohmann::json::parse(ReadFile(ServerFile()));
  EXPECT_EQ(announced.at("port").get<int>(), port);
  // A key of its own, not the one built into every copy of the game.
  EXPECT_GE(announced.at("key").get<std::string>().size(), 32u);

  const std::string line = ShortRunServerLine();
  EXPECT_NE(line.find("(shared with another copy of the game)"), std::string::npos) << line;
  EXPECT_EQ(ServerPort(line), port) << line;
  // The copy that only borrowed the server leaves the announcement alone.
  EXPECT_TRUE(fs::exists(ServerFile()));

  first->Kill(SIGTERM);
  first->Wait(kRunTimeout);
}

TEST_F(EmbeddedServerTest, AStaleOrLooseServerFileIsIgnored) {
  auto [first, port] = RunningGame();
  ASSERT_NE(port, 0);
  const std::string announcement = ReadFile(ServerFile());

  // Killed without a chance to withdraw: the file names a port nobody serves any more.
  first->Kill(SIGKILL);
  first->Wait(kRunTimeout);
  ASSERT_EQ(ReadFile(ServerFile()), announcement);
  std::string line = ShortRunServerLine();
  EXPECT_NE(line.find("(started here)"), std::string::npos) << line;

  // Our server is running, but the file naming it can be changed by others: not trusted.
  auto [second, secondPort] = RunningGame();
  ASSERT_NE(secondPort, 0);
  const std::string secondAnnouncement = ReadFile(ServerFile());
  chmod(ServerFile().c_str(), 0666);
  line = ShortRunServerLine();
  EXPECT_NE(line.find("(started here)"), std::string::npos) << line;
  EXPECT_NE(ServerPort(line), secondPort) << line;

  // A file naming our running server with a wrong key is not trusted either.
  auto wrongKey = nlohmann::json::parse(secondAnnouncement);
  ASSERT_EQ(wrongKey.at("port").get<int>(), secondPort);
  wrongKey["key"] = "0123456789abcdef0123456789abcdef";
  WriteFile(ServerFile(), wrongKey.dump());
  chmod(ServerFile().c_str(), 0600);
  line = ShortRunServerLine();
  EXPECT_NE(line.find("(started here)"), std::string::npos) << line;
  EXPECT_NE(ServerPort(line), secondPort) << line;
  second->Kill(SIGTERM);
  second->Wait(kRunTimeout);
}

// A listener of another user that answers everything as our server would. Only root can start one.
TEST_F(EmbeddedServerTest, AListenerOfAnotherUserNamedByTheFileGetsNoRequestAtAll) {
  if (geteuid() != 0) MOWRACE_SKIP_UNLESS_REQUIRED("starting a process as another user needs root");
  const int port = FreePort();
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t impostor = fork();
  if (impostor == 0) {
    close(report[0]);
    // The socket is made after the switch: the kernel files a socket under the user who made it.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Address reuse, as servers bind: the test program itself still holds the free port it was given.
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 8) != 0) _exit(1);
    for (;;) {
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) _exit(0);
      char buffer[4096];
      const ssize_t n = read(c, buffer, sizeof buffer);
      if (n > 0 && write(report[1], buffer, static_cast<size_t>(n)) < 0) _exit(1);
      static const char kReply[] =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
          "Connection: close\r\n\r\n{\"grade\":1}";
      if (write(c, kReply, sizeof kReply - 1) < 0) _exit(1);
      close(c);
    }
  }
  close(report[1]);
  // Listening as the other user before the game looks.
  bool up = false;
  for (int i = 0; i < 800 && !up; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(up);

  fs::create_directories(ServerFile().parent_path());
  fs::permissions(ServerFile().parent_path(), fs::perms::owner_all);
  WriteFile(ServerFile(),
            nlohmann::json{{"port", port}, {"key", "0123456789abcdef0123456789abcdef"}, {"pid", 1}}.dump());
  fs::permissions(ServerFile(), fs::perms::owner_read | fs::perms::owner_write);

  const std::string line = ShortRunServerLine();
  EXPECT_NE(line.find("(started here)"), std::string::npos) << line;
  EXPECT_NE(ServerPort(line), port) << line;

  kill(impostor, SIGKILL);
  waitpid(impostor, nullptr, 0);
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  // Only the connection check above reached it; the key never did.
  EXPECT_EQ(received.find("0123456789abcdef"), std::string::npos) << received;
  EXPECT_EQ(received, "");
}

}  // namespace
