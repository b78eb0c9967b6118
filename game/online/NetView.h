#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "room/RoomTypes.h"

namespace game {

class RoomSessionManager;

// A component through which remote procedures travel: it sends calls by name through its room session
// and runs the handler registered under a call's name when one arrives. Calls with no handler here are
// someone else's and pass by.
class NetView : public engine::Component {
 public:
  using RpcHandler = std::function<void(const room::RpcCall&)>;

  // The session this view speaks through; when unset, the game's one session manager.
  engine::Ref<RoomSessionManager> session;

  RoomSessionManager* Session() const;
  void RegisterRpc(const std::string& name, RpcHandler handler);
  // False when there is no session or it is not in a room (nothing is sent).
  bool RPC(const std::string& name, room::RpcTarget target, room::ValueList args);
  // Runs the handler of the call's name; false when this view has none.
  bool Deliver(const room::RpcCall& call);

 private:
  std::map<std::string, RpcHandler> rpcs_;
};

}  // namespace game
