// A fleet of three room services behind two HTTP servers on one database, as deployed: each service
// announces itself, and 200 pairs of players each ask the servers where to go and meet there. The
// figures: pairs met per second (ask, connect, room opened, opponent in), and the smallest share of
// the pairs one service got (a third is an even spread).
//
//   MOWRACE_FLEET_DB=postgresql://…/scratch build/rel/bench/room/room_fleet_bench
//
// Without MOWRACE_FLEET_DB the servers share a SQLite file in the temp folder.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "apps/mowrace-room/Announcer.h"
#include "backend/EmbeddedServer.h"
#include "room/RoomServer.h"
#include "tests/integration/room/RecordingClient.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kAnnounceKey = "fleet-bench-announce-3c1";
constexpr int kPairs = 200;

std::string Lookup(int port) {
  httplib::Client client("127.0.0.1", port);
  const auto reply =
      client.Post("/api/get_room_service", "api=mowracelocal7k2q9x4vd", "application/x-www-form-urlencoded");
  if (!reply || reply->status != 200) return "";
  return nlohmann::json::parse(reply->body, nullptr, false).value("address", "");
}

std::uint16_t PortOf(const std::string& address) {
  return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

bool PumpUntil(std::vector<std::unique_ptr<room::test::RecordingClient>>& clients,
               const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (auto& c : clients) c->client.Service();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BM_FleetPairsMeet(benchmark::State& state) {
  const char* url = std::getenv("MOWRACE_FLEET_DB");
  const std::string database =
      url && *url ? url : (std::filesystem::temp_directory_path() / "mowrace-fleet-bench.sqlite").string();
  std::vector<std::unique_ptr<backend::EmbeddedServer>> servers;
  std::vector<int> ports;
  for (int i = 0; i < 2; ++i) {
    backend::ServerConfig config;
    config.database = database;
    config.announceKey = kAnnounceKey;
    config.threads = 4;
    servers.push_back(std::make_unique<backend::EmbeddedServer>(config));
    ports.push_back(servers.back()->Start());
  }
  std::vector<std::unique_ptr<room::RoomServer>> services;
  std::vector<std::unique_ptr<Announcer>> announcers;
  for (int i = 0; i < 3; ++i) {
    room::RoomServerOptions options;
    options.maxPeersPerAddress = 0;  // every player of the bench comes from loopback
    services.push_back(std::make_unique<room::RoomServer>(options));
    const auto port = services.back()->Start();
    Announcer::Settings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(ports[static_cast<size_t>(i % 2)]) + "/api";
    settings.key = kAnnounceKey;
    settings.publicAddress = "127.0.0.1:" + std::to_string(port);
    settings.capacity = options.limits.maxPlayers;
    settings.interval = std::chrono::milliseconds(1000);
    room::RoomServer* service = services.back().get();
    announcers.push_back(std::make_unique<Announcer>(
        settings, [service] { return service->Stats(); }, [](const std::string&) {}));
    announcers.back()->Start();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  for (auto _ : state) {
    std::vector<std::unique_ptr<room::test::RecordingClient>> clients;
    std::map<std::string, int> perService;
    int met = 0;
    const auto started = Clock::now();
    for (int i = 0; i < kPairs; ++i) {
      const std::string address = Lookup(ports[0]);
      if (address.empty()) break;
      auto& first = clients.emplace_back(std::make_unique<room::test::RecordingClient>("a"));
      first->Matchmake(PortOf(address));
      room::test::RecordingClient* a = first.get();
      if (!PumpUntil(clients, [a] { return a->client.Room() != nullptr; })) break;
      const std::string other = Lookup(ports[1]);
      if (other.empty()) break;
      auto& second = clients.emplace_back(std::make_unique<room::test::RecordingClient>("b"));
      second->Matchmake(PortOf(other));
      room::test::RecordingClient* b = second.get();
      auto full = [](room::test::RecordingClient* c) {
        return c->client.Room() && c->client.Room()->PlayerCount() == 2;
      };
      if (!PumpUntil(clients, [&] { return full(a) && full(b); })) continue;
      ++met;
      ++perService[address];
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    int smallest = kPairs;
    for (const auto& [address, n] : perService) smallest = std::min(smallest, n);
    if (perService.size() < 3) smallest = 0;
    if (met < kPairs)
      state.SkipWithError("not every pair met: is the database empty, the servers answering?");
    state.counters["pairs_met"] = met;
    state.counters["pairs_per_s"] = met / seconds;
    state.counters["smallest_share"] = static_cast<double>(smallest) / std::max(met, 1);
    state.SetIterationTime(seconds);
    for (auto& c : clients) c->client.Disconnect();
    for (auto& c : clients) c->client.Service();
  }
  for (auto& a : announcers) a->Stop();
  for (auto& s : services) s->Stop();
}

BENCHMARK(BM_FleetPairsMeet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
