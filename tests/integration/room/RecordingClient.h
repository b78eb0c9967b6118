#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "room/RoomClient.h"

namespace room::test {

// A RoomClient whose callbacks write down everything they are told, in order.
class RecordingClient {
 public:
  explicit RecordingClient(std::string name);

  // Connects and plays the game's matchmaking flow: join at random, else create a room with
  // the given capacity and the "isPlahGame" property.
  void Matchmake(std::uint16_t port, int capacity = 2, const std::string& version = "0.1");

  RoomClient client;
  std::string name;
  int capacity = 2;
  std::vector<std::string> events;  // callback names, in the order they came
  std::vector<RpcCall> rpcs;
  std::vector<NetObject> objects;
  std::vector<StreamUpdate> streams;
  std::vector<int> memberCounts;  // the room's count after every join, enter and leave
  std::vector<DisconnectCause> endings;
  std::vector<std::int32_t> hostSwitches;

  int Count(const std::string& event) const;
};

// Services every client until the condition holds; false when the time limit passed first.
bool PumpUntil(std::initializer_list<RecordingClient*> clients, const std::function<bool()>& done,
               double seconds = 10.0);

}  // namespace room::test
