#include "room/RoomServer.h"

#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>
#include <unordered_map>

#include "room/EnetRuntime.h"

namespace room {
namespace {

// ENet numbers peers with 12 bits.
constexpr std::size_t kEnetPeerLimit = 4095;
// Connections beyond the player limit are still accepted long enough to be told "full",
// rather than left to time out.
constexpr std::size_t kSpareConnections = 16;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

class RoomServer::Transport : public RoomHub::Sink {
 public:
  Transport(const RoomServerOptions& options, ServerCounters& counters)
      : options_(options),
        counters_(counters),
        epoch_(std::chrono::steady_clock::now()),
        hub_(
            options.limits, *this, [this] { return Now(); }, counters) {}

  ~Transport() override {
    if (host_) enet_host_destroy(host_);
  }

  std::uint16_t Bind() {
    ENetAddress address{};
    address.port = options_.port;
    if (options_.host.empty() || options_.host == "0.0.0.0") {
      address.host = ENET_HOST_ANY;
    } else if (enet_address_set_host_ip(&address, options_.host.c_str()) != 0 &&
               enet_address_set_host(&address, options_.host.c_str()) != 0) {
      throw std::runtime_error("room server: cannot resolve " + options_.host);
    }
    const std::size_t peers = std::min(options_.limits.maxPlayers + kSpareConnections, kEnetPeerLimit);
    host_ = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host_)
      throw std::runtime_error("room server: cannot bind " + options_.host + ":" +
                               std::to_string(options_.port));
    // ENet's own ceiling only guards against huge reassembly buffers; the configured limit is
    // checked on each message so that oversized ones are counted.
    host_->maximumPacketSize = std::max<std::size_t>(options_.maxMessageBytes * 2, 64 * 1024);
    peers_.reserve(peers);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    return bound.port;
  }

  void Pump(int waitMs) {
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<enet_uint32>(waitMs));
    while (result > 0) {
      Handle(event);
      result = enet_host_check_events(host_, &event);
    }
    // No flush here: the next enet_host_service() sends everything queued before it waits or
    // reads, so relays leave just as soon. A flush would be one more walk over every peer
    // slot per wake-up, and that walk is ENet's largest cost at a few thousand peers.
  }

  void Shutdown() {
    for (auto& [id, peer] : peers_)
      enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectReason::ServerShutdown));
    // Give the goodbyes a moment to be acknowledged; clients that do not answer will time out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!peers_.empty() && std::chrono::steady_clock::now() < deadline) Pump(5);
    enet_host_flush(host_);
  }

  void Send(RoomHub::PeerId to, Channel channel, std::span<const std::uint8_t> bytes) override {
    auto it = peers_.find(to);
    if (it == peers_.end()) return;
    const enet_uint32 flags = channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0)
      enet_packet_destroy(packet);
  }

  // One packet for the whole room: ENet counts its references and frees it once the last
  // recipient has sent it, so a relay costs one allocation and one copy however many listen.
  void SendToMany(std::span<const RoomHub::PeerId> to, Channel channel,
                  std::span<const std::uint8_t> bytes) override {
    const enet_uint32 flags = channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return;
    for (const auto id : to) {
      auto it = peers_.find(id);
      if (it != peers_.end()) enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  }

  void Kick(RoomHub::PeerId peer, DisconnectReason reason) override {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    enet_peer_disconnect(it->second, static_cast<enet_uint32>(reason));
  }

 private:
  double Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
  }

  static RoomHub::PeerId IdOf(ENetPeer* peer) {
    return static_cast<RoomHub::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
  }

  void Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(event.peer, event.data);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event.peer, event.channelID, event.packet);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (const auto id = IdOf(event.peer); id != 0) {
          hub_.Drop(id);
          peers_.erase(id);
          event.peer->data = nullptr;
        }
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  void OnConnect(ENetPeer* peer, enet_uint32 data) {
    enet_peer_timeout(peer, options_.resendLimit, options_.disconnectTimeoutMs, options_.disconnectTimeoutMs);
    if (data != kProtocolVersion) {
      Refuse(peer, DisconnectReason::ProtocolMismatch);
      return;
    }
    const RoomHub::PeerId id = nextPeerId_++;
    if (!hub_.Accept(id)) {
      Refuse(peer, DisconnectReason::ServerFull);
      return;
    }
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    peers_.emplace(id, peer);
  }

  void Refuse(ENetPeer* peer, DisconnectReason reason) {
    ServerCounters::Bump(counters_.rejectedPeers);
    peer->data = nullptr;
    enet_peer_disconnect(peer, static_cast<enet_uint32>(reason));
  }

  void OnReceive(ENetPeer* peer, enet_uint8 channel, ENetPacket* packet) {
    const auto id = IdOf(peer);
    if (id == 0) return;  // a refused or kicked peer still draining its queue
    if (channel >= kChannelCount) {
      hub_.RejectOversized(id);
      return;
    }
    if (packet->dataLength > options_.maxMessageBytes) {
      hub_.RejectOversized(id);
      return;
    }
    hub_.Receive(id, static_cast<Channel>(channel), {packet->data, packet->dataLength});
  }

  const RoomServerOptions& options_;
  ServerCounters& counters_;
  std::chrono::steady_clock::time_point epoch_;
  RoomHub hub_;
  ENetHost* host_ = nullptr;
  std::unordered_map<RoomHub::PeerId, ENetPeer*> peers_;
  RoomHub::PeerId nextPeerId_ = 1;
};

RoomServer::RoomServer(RoomServerOptions options) : options_(std::move(options)) {}

RoomServer::~RoomServer() {
  Stop();
}

std::uint16_t RoomServer::Start() {
  if (running_) return port_;
  EnsureEnetInitialized();
  transport_ = std::make_unique<Transport>(options_, counters_);
  port_ = transport_->Bind();
  stopRequested_ = false;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
  return port_;
}

void RoomServer::Stop() {
  if (!thread_.joinable()) return;
  stopRequested_ = true;
  thread_.join();
  transport_.reset();
  running_ = false;
}

void RoomServer::Run() {
  // Named so that top -H and profilers can tell the service thread from the game's.
  pthread_setname_np(pthread_self(), "room-server");
  while (!stopRequested_.load(std::memory_order_relaxed)) {
    transport_->Pump(5);
    counters_.cpuSeconds.store(ThreadCpuSeconds(), std::memory_order_relaxed);
  }
  transport_->Shutdown();
}

}  // namespace room
