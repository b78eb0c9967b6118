// The daemon as an operator watches it: a status line at every interval and a /metrics page.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>

#include "tests/integration/room/RecordingClient.h"
#include "tests/integration/room/RunningDaemon.h"

namespace room::test {
namespace {

// The value of one sample line ("name value") of a Prometheus text page; -1 when absent.
double Sample(const std::string& page, const std::string& name) {
  const auto at = page.find("\n" + name + " ");
  if (at == std::string::npos) return -1;
  return std::stod(page.substr(at + name.size() + 2));
}

TEST(RoomDaemon, LogsItsFiguresAtEveryIntervalAndServesThemAsMetrics) {
  RunningDaemon daemon({"--log-interval-ms", "200", "--metrics-listen", "127.0.0.1:0"});
  ASSERT_NE(daemon.port, 0);
  const auto metricsLine = daemon.process->WaitForLine("mowrace-room metrics on 127.0.0.1:");
  ASSERT_TRUE(metricsLine);
  const int metricsPort = std::stoi(metricsLine->substr(metricsLine->rfind(':') + 1));

  RecordingClient a("a"), b("b");
  a.Matchmake(daemon.port);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.Matchmake(daemon.port);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.client.Room()->PlayerCount() == 2; }));

  // Lines keep coming while the daemon runs, not only at its start and stop; one soon shows the room.
  std::string status;
  for (int i = 0; i < 10 && status.find(" 1 rooms, 2 players") == std::string::npos; ++i)
    status = daemon.process->WaitForLine("mowrace-room status ", 2.0).value_or("");
  EXPECT_NE(status.find(" 1 rooms, 2 players, 0 connecting; 0 messages dropped"), std::string::npos)
      << status;
  EXPECT_NE(status.find("Z: "), std::string::npos) << "no UTC time in: " << status;

  httplib::Client http("127.0.0.1", metricsPort);
  const auto page = http.Get("/metrics");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  const std::string body = "\n" + page->body;
  EXPECT_EQ(Sample(body, "mowrace_room_rooms"), 1);
  EXPECT_EQ(Sample(body, "mowrace_room_players"), 2);
  EXPECT_EQ(Sample(body, "mowrace_room_cookies_issued_total"), 2);
  EXPECT_EQ(Sample(body, "mowrace_room_handshakes_refused_total"), 0);
  EXPECT_EQ(Sample(body, "mowrace_room_messages_dropped_total{reason=\"malformed\"}"), 0);
  EXPECT_NE(body.find("\n# TYPE mowrace_room_handshakes_refused_total counter\n"), std::string::npos) << body;
  const auto other = http.Get("/");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);

  daemon.Stop();
}

TEST(RoomDaemon, SeveralHostsListenOnPortsAfterTheFirstAndPlayersStillOnlyNeedTheFirst) {
  RunningDaemon daemon({"--hosts", "3", "--max-players", "12"});
  ASSERT_NE(daemon.port, 0);
  const auto ports = daemon.process->WaitForLine("mowrace-room hosts on ports ");
  ASSERT_TRUE(ports);
  EXPECT_EQ(std::count(ports->begin(), ports->end(), ','), 2) << *ports;
  RecordingClient a("a"), b("b");
  a.Matchmake(daemon.port);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.Matchmake(daemon.port);
  EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.client.Room()->PlayerCount() == 2; }));
  const auto stop = daemon.Stop();
  EXPECT_EQ(CountBefore(stop, "cookies issued"), 2u) << stop;
}

TEST(RoomDaemon, MorePlayersThanItsHostsCanHoldIsRefusedAtStart) {
  ChildProcess daemon({RunningDaemon::Binary(), "--listen", "127.0.0.1:0", "--max-players", "8000"});
  EXPECT_EQ(daemon.Wait(), 2);
}

}  // namespace
}  // namespace room::test
