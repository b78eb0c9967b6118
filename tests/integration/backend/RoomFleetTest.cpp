// Several room services behind the HTTP tier: they announce themselves, the game asks the tier
// which one to join, and one that stops answering is no longer handed out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/ApiKey.h"
#include "backend/PostgresConnection.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/integration/room/RecordingClient.h"
#include "tests/integration/room/RunningDaemon.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

using Clock = std::chrono::steady_clock;
using room::test::RecordingClient;
using room::test::RunningDaemon;

constexpr const char* kAnnounceKey = "fleet-announce-4d8e1c";

std::filesystem::path WriteKeyFile(const std::filesystem::path& folder) {
  const auto file = folder / "announce.key";
  std::ofstream(file) << kAnnounceKey << "\n";
  return file;
}

std::string Lookup(int port) {
  const ApiClient client("127.0.0.1", port, "/api", std::string(ApiKey::kDefault));
  const ApiReply reply = client.Post("get_room_service", {});
  if (reply.status != 200) return "status " + std::to_string(reply.status) + ": " + reply.body;
  return reply.json.value("address", "no address");
}

TEST(BackendRoomDirectoryHttpTest, OnlyTheAnnounceKeyAnnouncesAndOnlyARealAddressIsKept) {
  const auto database = TestDatabase::Create(DatabaseKind::kSqlite);
  const auto keyFile = WriteKeyFile(database->Folder());
  ServerProcess server(database->Location(), database->Folder() / "server.log",
                       {"--announce-key-file", keyFile.string()});
  ServerProcess keyless(database->Location(), database->Folder() / "keyless.log");
  const ApiClient client("127.0.0.1", server.Port(), "/api", std::string(ApiKey::kDefault));
  const ApiClient toKeyless("127.0.0.1", keyless.Port(), "/api", std::string(ApiKey::kDefault));
  const Fields service{
      {"address", "127.0.0.1:7350"}, {"players", "0"}, {"rooms", "0"}, {"capacity", "10"}, {"waiting", "0"}};
  auto with = [&service](Fields fields) {
    fields.insert(fields.end(), service.begin(), service.end());
    return fields;
  };
  struct Case {
    const char* what;
    const ApiClient* to;
    Fields fields;
    int status;
  };
  const std::vector<Case> cases{
      {"no key", &client, service, 403},
      {"the game's access key", &client, with({{"announce_key", std::string(ApiKey::kDefault)}}), 403},
      {"a wrong key", &client, with({{"announce_key", "fleet-announce-4d8e1d"}}), 403},
      {"the key, to a server that was given none", &toKeyless, with({{"announce_key", kAnnounceKey}}), 403},
      {"an address with a path",
       &client,
       {{"announce_key", kAnnounceKey},
        {"address", "evil/x:7350"},
        {"players", "0"},
        {"rooms", "0"},
        {"capacity", "10"},
        {"waiting", "0"}},
       400},
      {"port 0",
       &client,
       {{"announce_key", kAnnounceKey},
        {"address", "127.0.0.1:0"},
        {"players", "0"},
        {"rooms", "0"},
        {"capacity", "10"},
        {"waiting", "0"}},
       400},
      {"no capacity",
       &client,
       {{"announce_key", kAnnounceKey},
        {"address", "127.0.0.1:7350"},
        {"players", "0"},
        {"rooms", "0"},
        {"capacity", "0"},
        {"waiting", "0"}},
       400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.to->PostRaw("/api/room_announce", c.fields).status, c.status);
  }
  // Nothing was kept, so the game is told of no room service and keeps its default.
  EXPECT_EQ(Lookup(server.Port()), "");
  EXPECT_EQ(client.PostRaw("/api/room_announce", with({{"announce_key", kAnnounceKey}})).status, 200);
  EXPECT_EQ(Lookup(server.Port()), "127.0.0.1:7350");
  // The lookup itself wants the game's key like every other script.
  EXPECT_EQ(client.PostRaw("/api/get_room_service", {{"api", "wrong"}}).status, 403);
}

// Players who each asked the tier and joined the service it named.
struct Pair {
  std::unique_ptr<RecordingClient> first, second;
  std::string address;
};

bool InFullRoom(const RecordingClient& c) {
  const auto* room = c.client.Room();
  return room != nullptr && room->PlayerCount() == 2;
}

// Keeps every client of every pair alive while waiting for `done`.
bool PumpAll(std::vector<Pair>& pairs, const std::function<bool()>& done, double seconds = 10.0) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (auto& p : pairs) {
      if (p.first) p.first->client.Service();
      if (p.second) p.second->client.Service();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::uint16_t PortOf(const std::string& address) {
  return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

TEST(BackendRoomFleetTest, PairsMeetSpreadOverThreeRoomServicesAndAStoppedOneIsNoLongerHandedOut) {
  const auto database = TestDatabase::Create(DatabaseKind::kPostgres);
  if (!database) MOWRACE_SKIP_UNLESS_REQUIRED(TestDatabase::SkipReason());
  const auto keyFile = WriteKeyFile(database->Folder());
  ServerProcess first(database->Location(), database->Folder() / "first.log",
                      {"--announce-key-file", keyFile.string()});
  ServerProcess second(database->Location(), database->Folder() / "second.log",
                       {"--announce-key-file", keyFile.string()});
  const std::vector<int> servers{first.Port(), second.Port()};

  // Three services, announcing to one server or the other; the players ask through both.
  std::vector<std::unique_ptr<RunningDaemon>> services;
  for (int i = 0; i < 3; ++i) {
    services.push_back(std::make_unique<RunningDaemon>(std::vector<std::string>{
        "--announce", "http://127.0.0.1:" + std::to_string(servers[i % 2]) + "/api", "--announce-key-file",
        keyFile.string(), "--public-address", "127.0.0.1", "--announce-interval-ms", "250",
        // Every player of the test comes from loopback.
        "--max-peers-per-address", "0"}));
    ASSERT_NE(services.back()->port, 0);
  }
  {
    PostgresConnection db(database->Location());
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (db.Query("SELECT COUNT(*) FROM room_services").at(0).Int(0) < 3 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Each pair: one player asks the first server, then the other asks the second; both join the
  // service they were told of and meet there.
  // 100 pairs take about 2 s on a shared build machine; bench/room/RoomFleetBench.cpp runs 200.
  constexpr int kPairs = 100;
  std::vector<Pair> pairs;
  std::map<std::string, int> pairsPerService;
  const auto started = Clock::now();
  for (int i = 0; i < kPairs; ++i) {
    Pair& pair = pairs.emplace_back();
    pair.address = Lookup(servers[0]);
    ASSERT_EQ(pair.address.rfind("127.0.0.1:", 0), 0u) << pair.address;
    pair.first = std::make_unique<RecordingClient>("a" + std::to_string(i));
    pair.first->Matchmake(PortOf(pair.address));
    ASSERT_TRUE(PumpAll(pairs, [&] { return pair.first->client.Room() != nullptr; })) << "pair " << i;
    const std::string other = Lookup(servers[1]);
    ASSERT_EQ(other, pair.address) << "pair " << i << " was split";
    pair.second = std::make_unique<RecordingClient>("b" + std::to_string(i));
    pair.second->Matchmake(PortOf(other));
    ASSERT_TRUE(PumpAll(pairs, [&] { return InFullRoom(*pair.first) && InFullRoom(*pair.second); }))
        << "pair " << i << " did not meet at " << pair.address;
    ++pairsPerService[pair.address];
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("%d pairs met in %.2f s:", kPairs, seconds);
  for (const auto& [address, count] : pairsPerService) std::printf(" %s %d", address.c_str(), count);
  std::printf("\n");
  ASSERT_EQ(pairsPerService.size(), 3u);
  // Spread over all three: how evenly depends on when each announcement lands, so on a busy machine
  // one service may take some more than a third.
  for (const auto& [address, count] : pairsPerService) EXPECT_GE(count, kPairs / 5) << address;

  // One service dies without a word: within the live time nobody is sent there any more.
  const std::string killed = "127.0.0.1:" + std::to_string(services[0]->port);
  services[0]->process->Signal(SIGKILL);
  services[0]->process->Wait();
  const auto killedAt = Clock::now();
  int handedToKilled = 0;
  double lastHandedToKilled = 0;
  std::vector<std::string> after;  // the answers since the killed service was last named
  while (Clock::now() - killedAt < std::chrono::seconds(8) && after.size() < 20) {
    const std::string address = Lookup(servers[after.size() % 2]);
    after.push_back(address);
    if (address == killed) {
      ++handedToKilled;
      lastHandedToKilled = std::chrono::duration<double>(Clock::now() - killedAt).count();
      after.clear();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::printf("the killed service was handed out %d more times, the last %.2f s after it died\n",
              handedToKilled, lastHandedToKilled);
  ASSERT_EQ(after.size(), 20u) << "still handed out after 8 s";
  EXPECT_LT(lastHandedToKilled, 6.0);
  for (const auto& address : after) {
    EXPECT_NE(address, killed);
    EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
  }

  // A new pair still meets, at one of the others.
  {
    Pair& pair = pairs.emplace_back();
    pair.address = Lookup(servers[0]);
    ASSERT_NE(pair.address, killed);
    pair.first = std::make_unique<RecordingClient>("late-a");
    pair.first->Matchmake(PortOf(pair.address));
    ASSERT_TRUE(PumpAll(pairs, [&] { return pair.first->client.Room() != nullptr; }));
    ASSERT_EQ(Lookup(servers[1]), pair.address);
    pair.second = std::make_unique<RecordingClient>("late-b");
    pair.second->Matchmake(PortOf(pair.address));
    EXPECT_TRUE(PumpAll(pairs, [&] { return InFullRoom(*pair.first) && InFullRoom(*pair.second); }));
  }

  // A service told to stop says so on its way out: nobody is sent there from then on.
  const std::string stopped = "127.0.0.1:" + std::to_string(services[1]->port);
  const std::string last = "127.0.0.1:" + std::to_string(services[2]->port);
  services[1]->Stop();
  // Its last word is one announcement; should that be lost on a busy machine, the live time still ends
  // its turn.
  const auto stoppedAt = Clock::now();
  while (Lookup(servers[0]) != last && Clock::now() - stoppedAt < std::chrono::seconds(6))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Lookup(servers[i % 2]), last) << "after " << stopped << " stopped";

  // The last one dies without a word too: though none is left, each is named only until its
  // announcements have been missing for the live time, and then the game is told of none.
  services[2]->process->Signal(SIGKILL);
  services[2]->process->Wait();
  const auto lastKilledAt = Clock::now();
  std::string answer = last;
  while (!answer.empty() && Clock::now() - lastKilledAt < std::chrono::seconds(8)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    answer = Lookup(servers[0]);
  }
  const double forgotten = std::chrono::duration<double>(Clock::now() - lastKilledAt).count();
  std::printf("the last service was forgotten %.2f s after it died\n", forgotten);
  EXPECT_EQ(answer, "");
  EXPECT_LT(forgotten, 6.0);
}

}  // namespace
}  // namespace backend::test
