#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "room/RoomCallbacks.h"
#include "room/RoomClient.h"
#include "room/RoomTypes.h"

namespace platform {

// The real-time room service the online race runs over: connection, random matchmaking rooms, remote
// procedures by name, networked objects with their state streams, player properties and the shared
// clock. It owns no thread: Service() once per frame delivers every callback on the caller's thread.
// The game is composed with one implementation (our ENet room client); tests may put in their own.
class RoomService {
 public:
  virtual ~RoomService() = default;

  virtual void SetCallbacks(room::RoomCallbacks callbacks) = 0;
  // False (and no callback) when already connected or when the settings can never be sent.
  virtual bool Connect(const room::ConnectSettings& settings) = 0;
  virtual void Disconnect() = 0;
  virtual void Service() = 0;

  virtual bool JoinRandomRoom(const room::Properties& filter) = 0;
  virtual bool CreateRoom(const room::RoomOptions& options) = 0;
  virtual bool LeaveRoom() = 0;
  virtual bool SetRoomFlags(bool open, bool visible) = 0;

  virtual bool Rpc(const std::string& name, room::RpcTarget target, room::ValueList args) = 0;
  virtual std::uint32_t Instantiate(const std::string& prefab, room::Vec3 position, room::Quat rotation,
                                    std::uint8_t group) = 0;
  virtual void SetStreamWriter(std::uint32_t objectId, std::function<std::vector<float>()> writer) = 0;
  virtual bool SetPlayerProperty(std::int32_t player, const std::string& key, const room::Value& value) = 0;

  // Null outside a room.
  virtual const room::RoomInfo* Room() const = 0;
  virtual std::int32_t LocalPlayerNumber() const = 0;
  virtual bool IsMasterClient() const = 0;
  // The service's shared clock in seconds; meaningful once HasServerTime().
  virtual double ServerTime() const = 0;
  virtual bool HasServerTime() const = 0;
};

// Our ENet room client behind the interface.
std::unique_ptr<RoomService> MakeEnetRoomService();

}  // namespace platform
