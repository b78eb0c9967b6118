#include "game/online/NetView.h"

#include "game/online/RoomSessionManager.h"

namespace game {

RoomSessionManager* NetView::Session() const {
  if (RoomSessionManager* own = session.get()) return own;
  return RoomSessionManager::Instance();
}

void NetView::RegisterRpc(const std::string& name, RpcHandler handler) {
  rpcs_[name] = std::move(handler);
}

bool NetView::RPC(const std::string& name, room::RpcTarget target, room::ValueList args) {
  RoomSessionManager* s = Session();
  platform::RoomService* service = s != nullptr ? s->service() : nullptr;
  return service != nullptr && service->Rpc(name, target, std::move(args));
}

bool NetView::Deliver(const room::RpcCall& call) {
  const auto it = rpcs_.find(call.name);
  if (it == rpcs_.end()) return false;
  // A copy: the handler may register or replace handlers.
  const RpcHandler handler = it->second;
  handler(call);
  return true;
}

}  // namespace game
