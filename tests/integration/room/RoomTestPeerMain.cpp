// room_test_peer: one racer of an online race, reduced to its network traffic. It matchmakes
// into a two-player room, plays the race's procedure exchange, streams a mower and reports
// every step on standard output for the test that started it.

#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "room/RoomClient.h"

namespace {

// Settings from the command line. The user id also decides the race result, because the peer
// reports ten times its id as its time.
struct Options {
  std::uint16_t port = 0;
  std::string name = "peer";
  int userId = 1;
  bool idle = false;  // only join and stay, for tests that kill the process
  double countdown = 1.0;
};

// The real-time clock is common to all processes of the machine, so stamps printed by two peers
// can be compared.
long long RealTimeMicros() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Prints one whole line and flushes it at once. Standard output into a pipe is buffered in blocks,
// so the reading test would otherwise wait for lines already written.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Options with a value need one more argument after them, while --idle stands alone and is
  // therefore also accepted in last place. A value option at the very end ends the loop unread.
  for (int i = 1; i + 1 < argc || (i < argc && std::strcmp(argv[i], "--idle") == 0); ++i) {
    const std::string arg = argv[i];
    if (arg == "--idle")
      o.idle = true;
    else if (arg == "--port")
      o.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    else if (arg == "--name")
      o.name = argv[++i];
    else if (arg == "--user-id")
      o.userId = std::atoi(argv[++i]);
    else if (arg == "--countdown")
      o.countdown = std::atof(argv[++i]);
  }

  room::RoomClient client;
  auto& cb = client.Callbacks();
  bool done = false;
  int exitCode = 0;
  // One-way flags: each is set once and never cleared, so the steps they guard happen a single
  // time although callbacks and the main loop come by repeatedly.
  bool synced = false, registered = false, startSent = false, started = false, fullHandled = false;
  // Negative means that no start time has been received yet.
  double startTime = -1;
  int streamsHeard = 0;
  std::map<int, int> records;  // user id -> time, in arrival order of first sight
  std::vector<int> recordOrder;

  // Reached from onJoinedRoom by the peer that fills the room and from onPlayerEntered by the one
  // that waited. Both close the room, but only the host calls the stage, so the call goes out
  // once. An idle peer returns first and leaves the room open.
  auto onFull = [&] {
    if (fullHandled || o.idle) return;
    fullHandled = true;
    Say("FULL");
    client.SetRoomFlags(false, false);
    if (client.IsMasterClient())
      client.Rpc("RPCEnterStage", room::RpcTarget::All, {std::string("Track0001")});
  };

  cb.onConnectedMaster = [&] { client.JoinRandomRoom(); };
  // No open room was found, so this peer makes one with two places and becomes the one that waits.
  cb.onJoinRandomFailed = [&](room::ErrorCode) {
    client.CreateRoom({"", 2, {{"isPlahGame", false}}, true, true});
  };
  cb.onJoinedRoom = [&](const room::RoomInfo& info) {
    Say("JOINED %d %d %s", info.PlayerCount(), info.maxPlayers, client.IsMasterClient() ? "host" : "guest");
    if (info.PlayerCount() == info.maxPlayers) onFull();
  };
  cb.onPlayerEntered = [&](const room::Player& p) {
    Say("ENTERED %d", p.number);
    if (client.Room()->PlayerCount() == client.Room()->maxPlayers) onFull();
  };
  cb.onPlayerLeft = [&](const room::Player& p) { Say("LEFT %d", p.number); };
  cb.onClockSynced = [&](double) { synced = true; };
  cb.onRpc = [&](const room::RpcCall& call) {
    if (call.name == "RPCEnterStage") {
      Say("ENTER_STAGE %s", std::get<std::string>(call.args.at(0)).c_str());
      // Sent to Others only, so a peer that receives RPCRegister knows that the other one has
      // entered the stage.
      client.Rpc("RPCRegister", room::RpcTarget::Others, {o.userId, client.LocalPlayerNumber(), 3});
      const auto mower = client.Instantiate("Machines/LawnMower");
      // The writer keeps its own x between calls. It returns three values, the size onStream
      // checks for.
      client.SetStreamWriter(mower, [&client, x = 0.0f]() mutable {
        x += 0.1f;
        return std::vector<float>{x, 0.0f, static_cast<float>(client.LocalPlayerNumber())};
      });
    } else if (call.name == "RPCRegister") {
      Say("REGISTER %d %d", std::get<std::int32_t>(call.args.at(0)), std::get<std::int32_t>(call.args.at(1)));
      registered = true;
    } else if (call.name == "RPCGetStartTime") {
      startTime = std::get<double>(call.args.at(0));
      Say("START_TIME %.6f", startTime);
    } else if (call.name == "RPCSendRecord") {
      const int user = std::get<std::int32_t>(call.args.at(0));
      const int time = std::get<std::int32_t>(call.args.at(1));
      // Only the first time per user counts. The map is keyed by user id, so the two peers need
      // different ids, or it would never hold two entries.
      if (records.emplace(user, time).second) recordOrder.push_back(user);
      client.SetPlayerProperty(call.sender, "score", time);
      if (records.size() == 2) {
        // The rank is the number of faster records: with ids 1 and 2 the times are 10 and 20, so
        // peer 1 prints 0 and peer 2 prints 1.
        int rank = 0;
        for (const auto& [u, t] : records)
          if (t < records[o.userId]) ++rank;
        Say("RESULT %d", rank);
        Say("DONE streams=%d", streamsHeard);
        client.Disconnect();
      }
    }
  };
  cb.onStream = [&](const room::StreamUpdate& u) {
    if (u.values.size() == 3 && u.owner != client.LocalPlayerNumber()) ++streamsHeard;
  };
  cb.onPlayerPropertyChanged = [&](const room::Player& p, const std::string& key, const room::Value& v) {
    // The starting score of 0 is not reported, so a SCORE line stands for a real record.
    if (key == "score" && std::get<std::int32_t>(v) != 0)
      Say("SCORE %d %d", p.number, std::get<std::int32_t>(v));
  };
  // Exit code 2 stands for a failed or lost connection, 3 for giving up after a minute and 0 for
  // an orderly disconnect.
  cb.onConnectFailed = [&](room::DisconnectCause c) {
    Say("CONNECT_FAILED %s", room::ToString(c));
    done = true;
    exitCode = 2;
  };
  cb.onConnectionLost = [&](room::DisconnectCause c) {
    Say("CONNECTION_LOST %s", room::ToString(c));
    done = true;
    exitCode = 2;
  };
  cb.onDisconnected = [&] { done = true; };

  room::ConnectSettings settings;
  settings.port = o.port;
  settings.appVersion = "0.1";
  settings.playerName = o.name;
  settings.playerProperties = {{"score", 0}};
  if (!client.Connect(settings)) return 2;

  // Never outlive a test that forgot about us.
  const long long giveUp = RealTimeMicros() + 60'000'000;
  while (!done) {
    client.Service();
    // The host sets the start only when the other peer has registered, its own clock is synced and
    // five updates have come in. At service time 12.0 a countdown of 1.0 sends 13.0.
    if (client.IsMasterClient() && registered && synced && streamsHeard >= 5 && !startSent) {
      startSent = true;
      client.Rpc("RPCGetStartTime", room::RpcTarget::All, {client.ServerTime() + o.countdown});
    }
    // Each peer compares the same instant with its own estimate of the service clock, so both
    // start together without another message.
    if (startTime >= 0 && !started && client.ServerTime() >= startTime) {
      started = true;
      Say("STARTED %lld %.6f", RealTimeMicros(), client.ClockRoundTrip().value_or(0));
      client.Rpc("RPCSendRecord", room::RpcTarget::All, {o.userId, o.userId * 10});
    }
    if (RealTimeMicros() > giveUp) return 3;
    // A short pause keeps the loop from using a whole core while delaying the start by little more
    // than half a millisecond.
    usleep(500);
  }
  return exitCode;
}
