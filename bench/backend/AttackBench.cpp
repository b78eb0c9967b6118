// The server under the attacks that once took it down, as figures: health-check latency for
// well-behaved clients while thousands of idle and dripping connections are held open, next to the
// same server idle; the memory a burst of 4 MB replays of empty objects costs; and the writes a
// player gets through while 64 connections declare 4 MB bodies and send a byte every 8 s.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/EmbeddedServer.h"
#include "backend/SqliteStorage.h"

namespace backend::bench {
namespace {

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void SendText(int fd, const std::string& text) {
  if (fd >= 0) send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

std::filesystem::path FreshDatabase(const std::string& name) {
  const auto file = std::filesystem::temp_directory_path() / ("mowrace-attack-" + name + ".sqlite");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

// Health checks from four kept-alive clients for two seconds; a check that gets no answer within
// 3 s counts as 3 s.
void Measure(int port, benchmark::State& state) {
  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<int> failed{0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_connection_timeout(3);
      client.set_read_timeout(3);
      std::vector<double> mine;
      while (std::chrono::steady_clock::now() < until) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = client.Get("/healthz");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!result || result->status != 200) {
          ++failed;
          mine.push_back(3000.0);
        } else {
          mine.push_back(ms);
        }
      }
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& client : clients) client.join();
  std::sort(latencies.begin(), latencies.end());
  state.counters["answered"] = static_cast<double>(latencies.size()) - failed.load();
  state.counters["unanswered"] = failed.load();
  state.counters["p50_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  state.counters["p99_ms"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
}

// range(0): idle connections held; range(1): 1 adds eight each of dripping headers, stalled bodies and
// kept-alive clients sending one request every 4 s.
void BM_HealthWhileConnectionsAreHeld(benchmark::State& state) {
  const auto idle = static_cast<size_t>(state.range(0));
  const bool slow = state.range(1) != 0;
  ServerConfig config;
  config.database = FreshDatabase("health").string();
  config.threads = 8;
  EmbeddedServer server(config);
  const int port = server.Start();

  std::vector<int> held;
  for (size_t i = 0; i < idle; ++i) held.push_back(Connect(port));
  std::atomic<bool> stop{false};
  std::vector<std::thread> drippers;
  if (slow) {
    for (int i = 0; i < 8; ++i) {
      const int header = Connect(port), body = Connect(port), alive = Connect(port);
      held.insert(held.end(), {header, body, alive});
      SendText(header, "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\n");
      SendText(body,
               "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\napi=");
      drippers.emplace_back([&, header, body, alive] {
        for (int tick = 0; !stop; ++tick) {
          SendText(header, "X");
          SendText(body, "a");
          if (tick % 40 == 0) SendText(alive, "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      });
    }
  }
  for (auto _ : state) Measure(port, state);
  stop = true;
  for (auto& dripper : drippers) dripper.join();
  for (int fd : held) close(fd);
  state.counters["held"] = static_cast<double>(held.size());
}

BENCHMARK(BM_HealthWhileConnectionsAreHeld)
    ->ArgNames({"idle", "slow"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({9000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

double StatusMegabytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  }
  return 0;
}

// Eight uploads at once, each a 4 MB replay of empty objects: the memory the server takes on top of
// what the process held before, at the peak and after.
void BM_EmptyObjectReplayMemory(benchmark::State& state) {
  ServerConfig config;
  config.database = FreshDatabase("memory").string();
  EmbeddedServer server(config);
  const int port = server.Start();
  httplib::Client setup("127.0.0.1", port);
  setup.Post("/api/create_user.json.php", "api=" + std::string(ApiKey::kDefault) + "&name=Ann",
             "application/x-www-form-urlencoded");

  // Braces need no escaping in a form, so the body is the 4 MB replay itself, sent from one shared
  // buffer so that the client side adds nothing to the figure.
  std::string body = "api=" + std::string(ApiKey::kDefault) +
                     "&user_id=1&name=Ann&record=60000&score=1&track_id=0001&tuning_data=" +
                     httplib::detail::encode_query_param(R"({"speed":1,"steering":3,"accel":0})") +
                     "&attachment_id=0&replay_data=[{}";
  while (body.size() < 4 * 1024 * 1024 - 16) body += ",{}";
  body += "]";
  const std::string request =
      "POST /api/insert_record.json.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  double peak = 0, after = 0;
  int refused = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak from here
    const double before = StatusMegabytes("VmHWM:");
    std::vector<std::thread> uploads;
    std::atomic<int> status4xx{0};
    for (int i = 0; i < 8; ++i) {
      uploads.emplace_back([&] {
        const int fd = Connect(port);
        SendText(fd, request);
        char reply[512];
        const ssize_t got = recv(fd, reply, sizeof reply - 1, MSG_WAITALL);
        if (got > 12 && reply[9] == '4') ++status4xx;
        close(fd);
      });
    }
    for (auto& upload : uploads) upload.join();
    peak = StatusMegabytes("VmHWM:") - before;
    after = StatusMegabytes("VmRSS:") - before;
    refused = status4xx;
  }
  state.counters["peak_growth_mb"] = peak;
  state.counters["rss_after_growth_mb"] = after;
  state.counters["refused"] = refused;
}

BENCHMARK(BM_EmptyObjectReplayMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// range(0): attacking connections, each sending a header with "Content-Length: 4194304" and then one
// byte every 8 s, and connecting again whenever the server cuts it. Meanwhile one player's kept-alive
// client registers users as fast as it can for 12 s: writes_per_s is what it got through,
// busy the "server busy" answers it got instead.
void BM_WritesDuringSlowBodyAttack(benchmark::State& state) {
  const auto attackers = static_cast<size_t>(state.range(0));
  ServerConfig config;
  config.database = FreshDatabase("slow-body").string();
  config.threads = 8;
  EmbeddedServer server(config);
  const int port = server.Start();
  const std::string header =
      "POST /api/create_user.json.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\n"
      "Content-Length: 4194304\r\n\r\na";

  std::atomic<bool> stop{false};
  std::atomic<int> reconnects{0};
  std::thread attack([&] {
    std::vector<pollfd> fds;
    for (size_t i = 0; i < attackers; ++i) {
      const int fd = Connect(port);
      SendText(fd, header);
      fds.push_back({fd, POLLIN, 0});
    }
    auto lastDrip = std::chrono::steady_clock::now();
    while (!stop) {
      if (!fds.empty())
        poll(fds.data(), fds.size(), 100);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (auto& p : fds) {
        // Anything readable is the server's answer or its close: start over, as an attacker would.
        if (p.revents != 0) {
          close(p.fd);
          p.fd = Connect(port);
          SendText(p.fd, header);
          p.revents = 0;
          ++reconnects;
        }
      }
      if (std::chrono::steady_clock::now() - lastDrip >= std::chrono::seconds(8)) {
        for (auto& p : fds) SendText(p.fd, "a");
        lastDrip = std::chrono::steady_clock::now();
      }
    }
    for (auto& p : fds) close(p.fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every attacker is in

  int written = 0, busy = 0, other = 0;
  double seconds = 0;
  for (auto _ : state) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(3);
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(12);
    while (std::chrono::steady_clock::now() < until) {
      const auto result =
          client.Post("/api/create_user.json.php", "api=" + std::string(ApiKey::kDefault) + "&name=Ann",
                      "application/x-www-form-urlencoded");
      if (result && result->status == 200) {
        ++written;
      } else if (result && result->status == 503) {
        ++busy;
      } else {
        ++other;
      }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  stop = true;
  attack.join();
  state.counters["writes_per_s"] = written / seconds;
  state.counters["busy"] = busy;
  state.counters["failed"] = other;
  state.counters["attacker_reconnects"] = reconnects.load();
}

BENCHMARK(BM_WritesDuringSlowBodyAttack)
    ->ArgNames({"attackers"})
    ->Arg(0)
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench
