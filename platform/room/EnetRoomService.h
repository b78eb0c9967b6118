#pragma once

#include "platform/room/RoomService.h"

namespace platform {

// The room service over our ENet room client (room/RoomClient): every call passes straight through.
class EnetRoomService final : public RoomService {
 public:
  void SetCallbacks(room::RoomCallbacks callbacks) override { client_.SetCallbacks(std::move(callbacks)); }
  bool Connect(const room::ConnectSettings& settings) override { return client_.Connect(settings); }
  void Disconnect() override { client_.Disconnect(); }
  void Service() override { client_.Service(); }

  bool JoinRandomRoom(const room::Properties& filter) override { return client_.JoinRandomRoom(filter); }
  bool CreateRoom(const room::RoomOptions& options) override { return client_.CreateRoom(options); }
  bool LeaveRoom() override { return client_.LeaveRoom(); }
  bool SetRoomFlags(bool open, bool visible) override { return client_.SetRoomFlags(open, visible); }

  bool Rpc(const std::string& name, room::RpcTarget target, room::ValueList args) override {
    return client_.Rpc(name, target, std::move(args));
  }
  std::uint32_t Instantiate(const std::string& prefab, room::Vec3 position, room::Quat rotation,
                            std::uint8_t group) override {
    return client_.Instantiate(prefab, position, rotation, group);
  }
  void SetStreamWriter(std::uint32_t objectId, std::function<std::vector<float>()> writer) override {
    client_.SetStreamWriter(objectId, std::move(writer));
  }
  bool SetPlayerProperty(std::int32_t player, const std::string& key, const room::Value& value) override {
    return client_.SetPlayerProperty(player, key, value);
  }

  const room::RoomInfo* Room() const override { return client_.Room(); }
  std::int32_t LocalPlayerNumber() const override { return client_.LocalPlayerNumber(); }
  bool IsMasterClient() const override { return client_.IsMasterClient(); }
  double ServerTime() const override { return client_.ServerTime(); }
  bool HasServerTime() const override { return client_.HasServerTime(); }

  room::RoomClient& client() { return client_; }

 private:
  room::RoomClient client_;
};

}  // namespace platform
