#include "bench/room/LoadPlayers.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>

#include "room/EnetRuntime.h"
#include "room/Handshake.h"
#include "room/Protocol.h"

namespace room::bench {
namespace {

thread_local LoadPlayers* pumping = nullptr;
constexpr std::uint64_t kNonceBase = 0x10AD'0000'0000ull;
constexpr double kAskAgainSeconds = 0.25;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LoadPlayers::LoadPlayers(std::uint16_t servicePort, int count, std::function<std::vector<float>()> stamp,
                         std::function<void(const std::vector<float>&)> onRelay)
    : servicePort_(servicePort),
      players_(static_cast<std::size_t>(count)),
      stamp_(std::move(stamp)),
      onRelay_(std::move(onRelay)) {
  EnsureEnetInitialized();
  host_ = enet_host_create(nullptr, std::max<std::size_t>(1, players_.size()), kChannelCount, 0, 0);
  if (!host_) throw std::runtime_error("load players: no ENet host");
  // Room for every player's traffic between two polls.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  host_->intercept = CatchCookie;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  serviceIp_ = address.host;
  for (std::size_t i = 0; i < players_.size(); ++i) {
    players_[i].nonce = kNonceBase + i;
    Ask(i);
  }
  nextAskAt_ = Now() + kAskAgainSeconds;
}

LoadPlayers::~LoadPlayers() {
  for (auto& p : players_)
    if (p.peer) enet_peer_disconnect_now(p.peer, static_cast<enet_uint32>(DisconnectReason::ClientRequest));
  enet_host_destroy(host_);
}

void LoadPlayers::Ask(std::size_t i) {
  const auto request = EncodeCookieRequest(CookieRequest{kProtocolVersion, players_[i].nonce});
  ENetAddress to{};
  to.host = serviceIp_;
  to.port = servicePort_;
  ENetBuffer buffer{};
  buffer.data = const_cast<std::uint8_t*>(request.data());
  buffer.dataLength = request.size();
  enet_socket_send(host_->socket, &to, &buffer, 1);
}

int LoadPlayers::CatchCookie(ENetHost* host, ENetEvent*) {
  const std::span<const std::uint8_t> datagram{host->receivedData, host->receivedDataLength};
  if (!IsHandshakeDatagram(datagram)) return 0;
  LoadPlayers* self = pumping;
  const auto answer = DecodeCookieAnswer(datagram);
  const auto* grant = answer ? std::get_if<CookieGrant>(&*answer) : nullptr;
  if (!self || !grant || grant->nonce < kNonceBase || grant->nonce - kNonceBase >= self->players_.size())
    return 1;
  const std::size_t i = grant->nonce - kNonceBase;
  Player& p = self->players_[i];
  if (p.stage != Stage::Asking) return 1;
  ENetAddress address{};
  address.host = self->serviceIp_;
  address.port = grant->port != 0 ? grant->port : self->servicePort_;
  p.peer = enet_host_connect(host, &address, kChannelCount, grant->cookie);
  if (!p.peer) return 1;
  p.peer->data = reinterpret_cast<void*>(i + 1);
  // Thousands connecting at once on a shared machine: the deadlines are for floods.
  enet_peer_timeout(p.peer, 32, 30'000, 30'000);
  p.stage = Stage::Connecting;
  return 1;
}

void LoadPlayers::Pump() {
  pumping = this;
  const double now = Now();
  if (now >= nextAskAt_) {
    nextAskAt_ = now + kAskAgainSeconds;
    for (std::size_t i = 0; i < players_.size(); ++i)
      if (players_[i].stage == Stage::Asking) Ask(i);
  }
  if (streamPeriod_ > 0) {
    for (std::size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      if (p.stage != Stage::InRoom || p.objectId == 0 || now < p.nextStreamAt) continue;
      p.nextStreamAt =
          now - p.nextStreamAt > streamPeriod_ ? now + streamPeriod_ : p.nextStreamAt + streamPeriod_;
      EncodeInto(ClientMessage{msg::StreamUpdate{p.objectId, ++p.sequence, stamp_()}}, buffer_);
      Send(i, buffer_, false);
    }
  }
  ENetEvent event;
  for (int result = enet_host_service(host_, &event, 0); result > 0;
       result = enet_host_check_events(host_, &event)) {
    const std::size_t i = reinterpret_cast<std::uintptr_t>(event.peer->data);
    if (i == 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      continue;
    }
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        players_[i - 1].stage = Stage::Greeting;
        EncodeInto(ClientMessage{msg::Hello{"0.1", "load" + std::to_string(i - 1), {}}}, buffer_);
        Send(i - 1, buffer_, true);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Handle(i - 1, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        players_[i - 1].peer = nullptr;
        players_[i - 1].stage = Stage::Asking;
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  enet_host_flush(host_);
  pumping = nullptr;
}

void LoadPlayers::Handle(std::size_t i, const std::uint8_t* data, std::size_t size) {
  auto decoded = DecodeServerMessage({data, size});
  if (!decoded) return;
  Player& p = players_[i];
  if (auto* relay = std::get_if<msg::StreamRelay>(&*decoded)) {
    onRelay_(relay->values);
  } else if (std::holds_alternative<msg::Welcome>(*decoded)) {
    p.stage = Stage::Greeted;
    if (phase_ >= (i % 2 == 0 ? 1 : 2)) {
      p.stage = Stage::Joining;
      EncodeInto(i % 2 == 0 ? ClientMessage{msg::CreateRoom{"", 2, {}, true, true}}
                            : ClientMessage{msg::JoinRandom{}},
                 buffer_);
      Send(i, buffer_, true);
    }
  } else if (auto* joined = std::get_if<msg::RoomJoined>(&*decoded)) {
    p.stage = Stage::InRoom;
    p.objectId = MakeObjectId(joined->localPlayer, 1);
    EncodeInto(ClientMessage{msg::Instantiate{p.objectId, "Machines/LawnMower", {}, {}, 0}}, buffer_);
    Send(i, buffer_, true);
  } else if (std::holds_alternative<msg::JoinRandomFailed>(*decoded)) {
    EncodeInto(ClientMessage{msg::CreateRoom{"", 2, {}, true, true}}, buffer_);
    Send(i, buffer_, true);
  }
}

void LoadPlayers::Send(std::size_t i, const std::vector<std::uint8_t>& bytes, bool reliable) {
  ENetPeer* peer = players_[i].peer;
  if (!peer) return;
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  const auto channel = reliable ? Channel::Control : Channel::Stream;
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void LoadPlayers::OpenRooms() {
  phase_ = 1;
  for (std::size_t i = 0; i < players_.size(); i += 2) {
    if (players_[i].stage != Stage::Greeted) continue;
    players_[i].stage = Stage::Joining;
    EncodeInto(ClientMessage{msg::CreateRoom{"", 2, {}, true, true}}, buffer_);
    Send(i, buffer_, true);
  }
  enet_host_flush(host_);
}

void LoadPlayers::JoinRooms() {
  phase_ = 2;
  for (std::size_t i = 1; i < players_.size(); i += 2) {
    if (players_[i].stage != Stage::Greeted) continue;
    players_[i].stage = Stage::Joining;
    EncodeInto(ClientMessage{msg::JoinRandom{}}, buffer_);
    Send(i, buffer_, true);
  }
  enet_host_flush(host_);
}

void LoadPlayers::StartStreams(double rate) {
  streamPeriod_ = 1.0 / rate;
}

std::size_t LoadPlayers::Reached(Stage stage, int parity) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < players_.size(); ++i)
    if ((parity == 2 || static_cast<int>(i % 2) == parity) && players_[i].stage >= stage) ++n;
  return n;
}

}  // namespace room::bench
