// The server-side cost of a 50-entry ranking page plus the asking player's own rank at 1,000,000
// records, next to Redis doing the same on the same data: a sorted set of (time, order) per course
// (ZRANGE ... WITHSCORES for the page, ZRANK for the rank) and one hash of each entry's name, score
// and tuning (HMGET of the page's 50 users). Redis's side is what it reports itself per call
// (INFO commandstats), ours the storage call in this process. Debian's redis-server is started on a
// free loopback port when it is installed; otherwise the benchmark says so and skips.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/backend/BenchDatabase.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand the child this
// process's environment.
extern char** environ;

namespace backend::bench {
namespace {

constexpr int64_t kRecords = 1000000;

std::string FindRedisServer() {
  for (const char* path :
       {"/usr/bin/redis-server", "/usr/local/bin/redis-server", "/usr/sbin/redis-server"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// Just enough of the Redis protocol for this benchmark: commands out, replies read and kept as text.
class Redis {
 public:
  // Tries to connect once. On failure the descriptor goes back to -1, which Connected reports, so
  // a caller that wants to retry has to construct a new object.
  explicit Redis(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Redis() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connected() const { return fd_ >= 0; }

  // Encodes one command as an array of length-prefixed strings and only buffers it: {"ZRANK", "k",
  // "7"} becomes *3, $5 ZRANK, $1 k, $1 7, each part ended by CRLF. Lengths count bytes, so
  // arguments may hold spaces or line breaks.
  void Queue(const std::vector<std::string>& args) {
    out_ += "*" + std::to_string(args.size()) + "\r\n";
    for (const auto& arg : args) out_ += "$" + std::to_string(arg.size()) + "\r\n" + arg + "\r\n";
    ++pending_;
  }
  // Sends what is queued and reads one reply per command; returns the last one flattened.
  std::string Flush() {
    for (size_t sent = 0; sent < out_.size();) {
      // send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed
      // connection into an error return, where SIGPIPE would otherwise end the whole benchmark
      // process.
      const ssize_t n = send(fd_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("redis connection lost");
      sent += static_cast<size_t>(n);
    }
    out_.clear();
    std::string last;
    // Redis answers in the order the commands were sent, so reading exactly pending_ replies
    // leaves the stream at the start of the next one. With nothing queued, nothing is sent or
    // read.
    for (; pending_ > 0; --pending_) last = ReadReply();
    return last;
  }
  std::string Command(const std::vector<std::string>& args) {
    Queue(args);
    return Flush();
  }

 private:
  // Refills the buffer only once every received byte has been consumed, and blocks until at least
  // one arrives. Shrinking in_ to the received count keeps the unused tail of the 64 KiB from
  // being read as data.
  char Byte() {
    if (at_ == in_.size()) {
      in_.resize(65536);
      const ssize_t n = recv(fd_, in_.data(), in_.size(), 0);
      if (n <= 0) throw std::runtime_error("redis connection lost");
      in_.resize(static_cast<size_t>(n));
      at_ = 0;
    }
    return in_[at_++];
  }
  std::string Line() {
    std::string line;
    for (char c = Byte(); c != '\r'; c = Byte()) line.push_back(c);
    // Swallows the line feed that follows the carriage return, so the next read starts on fresh
    // data.
    Byte();
    return line;
  }
  // Consumes exactly one reply, nested elements included. Simple strings and integers come back as
  // their line, and an array as its elements with a newline after each: the two strings 7 and 90
  // give "7\n90\n". An error reply becomes an exception.
  std::string ReadReply() {
    const char kind = Byte();
    std::string line = Line();
    if (kind == '-') throw std::runtime_error("redis: " + line);
    if (kind == '$') {
      const long length = std::stol(line);
      // A negative length is Redis's null, such as a missing hash field; no payload or closing
      // CRLF follows it, so nothing more may be read.
      if (length < 0) return "";
      std::string text;
      // The payload is read by count and not up to a line end, since it may itself contain CRLF.
      // The two bytes after it are the terminator.
      for (long i = 0; i < length; ++i) text.push_back(Byte());
      Byte();
      Byte();
      return text;
    }
    if (kind == '*') {
      std::string all;
      const long count = std::stol(line);
      for (long i = 0; i < count; ++i) all += ReadReply() + "\n";
      return all;
    }
    return line;
  }

  int fd_ = -1;
  std::string out_;
  std::string in_;
  // Index of the next unread byte in in_; equal to in_.size() when a receive is needed, as at the
  // start.
  size_t at_ = 0;
  size_t pending_ = 0;
};

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

class RedisProcess {
 public:
  RedisProcess(const std::string& binary, int port) {
    std::vector<std::string> args{binary,
                                  "--port",
                                  std::to_string(port),
                                  "--bind",
                                  "127.0.0.1",
                                  "--save",
                                  "",
                                  "--appendonly",
                                  "no",
                                  "--daemonize",
                                  "no",
                                  "--dir",
                                  std::filesystem::temp_directory_path().string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RedisProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Reads one command's average from the INFO text:
// "cmdstat_zrank:calls=2,usec=3,usec_per_call=1.50" gives 1.5. The colon in the search keeps
// zrange from matching longer names such as zrangebyscore. A command with no entry counts as 0.
double UsecPerCall(const std::string& stats, const std::string& command) {
  const auto at = stats.find("cmdstat_" + command + ":");
  if (at == std::string::npos) return 0.0;
  const auto usec = stats.find("usec_per_call=", at);
  // 14 is the length of "usec_per_call="; stod stops by itself at the first character after the
  // number.
  return std::stod(stats.substr(usec + 14));
}

// Loads the benchmark ranking into Redis: the sorted set orders by time, then by who set it first.
void LoadRedis(Redis& redis, const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT r.user_id, r.record_ms, r.seq, u.name, r.score, r.tuning_json FROM records r "
                     "JOIN users u ON u.id = r.user_id WHERE r.track_id = ?1",
                     -1, &rows, nullptr);
  sqlite3_bind_text(rows, 1, kTrack, -1, SQLITE_STATIC);
  std::vector<std::string> zadd{"ZADD", std::string("rank:") + kTrack};
  std::vector<std::string> hset{"HSET", std::string("entry:") + kTrack};
  // Sends both commands in one round trip and cuts each back to its name and key, ready for the
  // next batch. A command without members is not queued, as Redis would reject it.
  auto flush = [&] {
    if (zadd.size() > 2) redis.Queue(zadd);
    if (hset.size() > 2) redis.Queue(hset);
    redis.Flush();
    zadd.resize(2);
    hset.resize(2);
  };
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const std::string user = std::to_string(sqlite3_column_int64(rows, 0));
    // Time and order stamp in one exact double: 27 bits of milliseconds above 24 bits of order.
    const double score = static_cast<double>(sqlite3_column_int64(rows, 1)) * 16777216.0 +
                         static_cast<double>(sqlite3_column_int64(rows, 2) % 16777216);
    char number[32];
    // 17 significant digits carry a double through text unchanged. For 61000 ms and order 5 the
    // score is 61000 * 16777216 + 5 = 1023410176005; fewer digits could lose the order part.
    std::snprintf(number, sizeof number, "%.17g", score);
    zadd.push_back(number);
    zadd.push_back(user);
    hset.push_back(user);
    hset.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 3))) + "|" +
                   std::to_string(sqlite3_column_int64(rows, 4)) + "|" +
                   reinterpret_cast<const char*>(sqlite3_column_text(rows, 5)));
    // Two fixed words plus 1000 pairs make 2002, so a batch holds 1000 records.
    if (zadd.size() >= 2002) flush();
  }
  flush();
  sqlite3_finalize(rows);
  sqlite3_close(db);
}

void BM_RankingPageAndOwnRankVersusRedis(benchmark::State& state) {
  const std::string binary = FindRedisServer();
  if (binary.empty()) {
    state.SkipWithError("redis-server is not installed (Debian package redis-server); no comparison run");
    return;
  }
  const auto file = RankingDatabase(kRecords);
  SqliteStorage storage(file, 1);
  const int port = FreePort();
  RedisProcess process(binary, port);
  std::unique_ptr<Redis> redis;
  for (int attempt = 0; attempt < 200 && (!redis || !redis->Connected()); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    redis = std::make_unique<Redis>(port);
  }
  if (!process.Started() || !redis->Connected()) {
    state.SkipWithError("redis-server did not start");
    return;
  }
  LoadRedis(*redis, file);

  constexpr int kCalls = 20000;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int64_t> pageOf(0, kRecords / Storage::kPageSize - 1);
  std::uniform_int_distribution<int64_t> userOf(1, kRecords);
  const std::string key = std::string("rank:") + kTrack;
  const std::string entries = std::string("entry:") + kTrack;
  double oursPage = 0, oursRank = 0, redisPage = 0, redisRank = 0;
  for (auto _ : state) {
    // Ours: the same two storage calls the ranking script makes, timed apart.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(storage.Ranking(kTrack, pageOf(random), 0));
    oursPage =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCalls;
    const int64_t pastTheEnd = kRecords / Storage::kPageSize + 1;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
      benchmark::DoNotOptimize(storage.Ranking(kTrack, pastTheEnd, userOf(random)));
    oursRank =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCalls;

    redis->Command({"CONFIG", "RESETSTAT"});
    for (int i = 0; i < kCalls; ++i) {
      const int64_t first = pageOf(random) * Storage::kPageSize;
      const std::string page = redis->Command({"ZRANGE", key, std::to_string(first),
                                               std::to_string(first + Storage::kPageSize - 1), "WITHSCORES"});
      std::vector<std::string> hmget{"HMGET", entries};
      size_t from = 0;
      for (int field = 0; from < page.size(); ++field) {
        const size_t end = page.find('\n', from);
        if (field % 2 == 0) hmget.push_back(page.substr(from, end - from));
        from = end + 1;
      }
      redis->Command(hmget);
      redis->Command({"ZRANK", key, std::to_string(userOf(random))});
    }
    const std::string stats = redis->Command({"INFO", "commandstats"});
    redisPage = UsecPerCall(stats, "zrange") + UsecPerCall(stats, "hmget");
    redisRank = UsecPerCall(stats, "zrank");
  }
  state.counters["ours_page_us"] = oursPage;
  state.counters["ours_rank_us"] = oursRank;
  state.counters["redis_page_us"] = redisPage;
  state.counters["redis_rank_us"] = redisRank;
  state.counters["ratio"] =
      (redisPage + redisRank) > 0 ? (oursPage + oursRank) / (redisPage + redisRank) : 0.0;
}

// One iteration is enough because the body averages over kCalls calls itself.
BENCHMARK(BM_RankingPageAndOwnRankVersusRedis)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench
