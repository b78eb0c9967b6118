#include "room/RoomServer.h"

#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "room/EnetRuntime.h"
#include "room/HandshakeGate.h"

namespace room {
namespace {

// ENet numbers peers with 12 bits.
constexpr std::size_t kEnetPeerLimit = 4095;
// Connections beyond the player limit are still accepted long enough to be told "full",
// rather than left to time out.
constexpr std::size_t kSpareConnections = 16;

// How far ahead of the last delivered reliable message a peer's messages may run. ENet itself
// accepts seven windows of 4,096 and queues every one that arrives early; a real client has a
// handful in flight, so a peer far ahead is only filling the server's queues.
constexpr int kMaxReliableLead = 512;
// ENet cuts a message into fragments of nearly a whole datagram (never below its 576-byte
// minimum MTU), so a message of N bytes comes in at most N / 256 + 1 pieces. A fragment count
// out of proportion would have ENet allocate a bitmap of up to 128 KB for a few bytes of data.
constexpr std::uint32_t kMinFragmentBytes = 256;
// How often the slots are checked for expired handshakes and greetings.
constexpr double kSweepSeconds = 0.1;
// What one queued command costs beyond its data: ENet's command record, the packet record and
// the allocator's rounding.
constexpr std::size_t kQueuedCommandOverhead = 256;

std::uint16_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
std::uint32_t Load32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// True when a message numbered `sequence` runs further ahead of the channel than a client would.
bool TooFarAhead(const ENetPeer* peer, std::uint8_t channelId, std::uint16_t sequence) {
  if (!peer || channelId >= peer->channelCount || !peer->channels) return false;
  const auto lead =
      static_cast<std::int16_t>(sequence - peer->channels[channelId].incomingReliableSequenceNumber);
  return lead > kMaxReliableLead;
}

// Sees every datagram before ENet does. The handshake gate answers cookie requests and turns
// away connects without a cookie; then the datagrams that could only make ENet hold memory out
// of proportion are thrown away: fragments with absurd counts or sizes, messages far ahead of
// their channel, compressed datagrams (the service never compresses). Returns 1 to drop the
// datagram. Set by the host's thread around each service call.
struct Screening {
  ServerCounters* counters = nullptr;
  HandshakeGate* gate = nullptr;
};
thread_local Screening screening;

bool ScreenedOut(const ENetHost* host);

int ENET_CALLBACK ScreenDatagram(ENetHost* host, ENetEvent*) {
  if (screening.gate && !screening.gate->Admit(host)) return 1;
  if (!ScreenedOut(host)) return 0;
  if (screening.counters) ServerCounters::Bump(screening.counters->datagramsScreened);
  return 1;
}

bool ScreenedOut(const ENetHost* host) {
  const std::uint8_t* data = host->receivedData;
  const std::size_t length = host->receivedDataLength;
  if (length < 2) return true;
  const std::uint16_t word = Load16(data);
  const std::uint16_t flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return true;
  const std::uint16_t peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  const ENetPeer* peer = peerId < host->peerCount ? &host->peers[peerId] : nullptr;
  if (peer && peer->state != ENET_PEER_STATE_CONNECTED && peer->state != ENET_PEER_STATE_DISCONNECT_LATER)
    peer = nullptr;
  std::size_t pos = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  while (pos + sizeof(ENetProtocolCommandHeader) <= length) {
    const std::uint8_t* command = data + pos;
    const std::uint8_t number = command[0] & ENET_PROTOCOL_COMMAND_MASK;
    if (number >= ENET_PROTOCOL_COMMAND_COUNT) break;  // ENet stops reading here as well
    const std::size_t size = enet_protocol_command_size(number);
    if (size == 0 || pos + size > length) break;
    const std::uint8_t channelId = command[1];
    const std::uint16_t sequence = Load16(command + 2);
    switch (number) {
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        if (TooFarAhead(peer, channelId, sequence)) return true;
        pos += Load16(command + 4);  // dataLength
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        if (TooFarAhead(peer, channelId, sequence)) return true;
        pos += Load16(command + 6);  // after unreliableSequenceNumber
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        pos += Load16(command + 6);  // after unsequencedGroup
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
        const std::uint16_t start = Load16(command + 4);
        const std::uint32_t fragmentCount = Load32(command + 8);
        const std::uint32_t totalLength = Load32(command + 16);
        if (totalLength > host->maximumPacketSize || fragmentCount == 0 ||
            fragmentCount > totalLength / kMinFragmentBytes + 1)
          return true;
        const std::uint16_t reliable = number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ? start : sequence;
        if (TooFarAhead(peer, channelId, reliable)) return true;
        pos += Load16(command + 6);  // dataLength
        break;
      }
      default:
        break;
    }
    pos += size;
  }
  return false;
}

// What a peer makes ENet hold in its incoming queues, by the same measure for every peer.
std::size_t QueuedBytes(const ENetPeer& peer) {
  std::size_t bytes = peer.totalWaitingData;
  if (!peer.channels) return bytes;
  for (std::size_t c = 0; c < peer.channelCount; ++c) {
    const ENetChannel& channel = peer.channels[c];
    for (const ENetList* list : {&channel.incomingReliableCommands, &channel.incomingUnreliableCommands}) {
      for (const ENetListNode* node = list->sentinel.next; node != &list->sentinel; node = node->next) {
        const auto* command = reinterpret_cast<const ENetIncomingCommand*>(node);
        bytes += kQueuedCommandOverhead + (command->fragmentCount + 31) / 32 * 4;
      }
    }
  }
  return bytes;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

class RoomServer::Transport : public RoomHub::Sink {
 public:
  Transport(const RoomServerOptions& options, ServerCounters& counters, const CookieJar& cookies,
            std::function<std::uint16_t()> choosePort)
      : options_(options),
        counters_(counters),
        gate_(cookies, counters),
        epoch_(std::chrono::steady_clock::now()),
        hub_(
            options.limits, *this, [this] { return Now(); }, counters) {
    gate_.SetPortChooser(std::move(choosePort));
  }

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
    const std::size_t peers =
        std::min(options_.limits.maxPlayers + options_.limits.maxWaiting + kSpareConnections, kEnetPeerLimit);
    host_ = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host_)
      throw std::runtime_error("room server: cannot bind " + options_.host + ":" +
                               std::to_string(options_.port));
    // Messages a little over the configured limit still reach the hub, so that oversized ones are
    // counted against their sender; anything larger ENet refuses before buffering it.
    host_->maximumPacketSize = std::max<std::size_t>(options_.maxMessageBytes * 2, 16 * 1024);
    host_->maximumWaitingData = options_.maxWaitingBytesPerPeer;
    if (options_.maxPeersPerAddress > 0) host_->duplicatePeers = options_.maxPeersPerAddress;
    host_->intercept = ScreenDatagram;
    halfOpen_.assign(host_->peerCount, HalfOpen{});
    memoryFloor_ = EnetAllocatedBytes();
    // A hard stop well past the budget, for a flood faster than the budget is checked.
    ExtendEnetMemoryCeiling(4 * options_.memoryBudgetBytes);
    peers_.reserve(peers);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    gate_.SetOwnPort(bound.port);
    return bound.port;
  }

  void Pump(int waitMs) {
    screening = Screening{&counters_, &gate_};
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<enet_uint32>(waitMs));
    while (result > 0) {
      Handle(event);
      result = enet_host_check_events(host_, &event);
    }
    const std::size_t held = EnetAllocatedBytes();
    if (held > memoryFloor_ && held - memoryFloor_ > peakHeld_) {
      peakHeld_ = held - memoryFloor_;
      counters_.peakQueuedBytes.store(peakHeld_, std::memory_order_relaxed);
    }
    if (held > memoryFloor_ + options_.memoryBudgetBytes) Evict();
    const double now = Now();
    if (now >= nextSweep_) {
      nextSweep_ = now + kSweepSeconds;
      Sweep(now);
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
    if (!packet) return;  // ENet is at its memory ceiling; the message is lost as on a bad link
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
        OnConnect(event.peer);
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

  // The gate let this connect through with a valid cookie as its data; the protocol version
  // was checked when the cookie was asked for.
  void OnConnect(ENetPeer* peer) {
    ServerCounters::Bump(counters_.connectsAccepted);
    enet_peer_timeout(peer, options_.resendLimit, options_.disconnectTimeoutMs, options_.disconnectTimeoutMs);
    const RoomHub::PeerId id = nextPeerId_++;
    if (!hub_.Accept(id)) {
      Refuse(peer, DisconnectReason::ServerFull);
      return;
    }
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    peers_.emplace(id, peer);
    waiting_.push_back({id, Now() + options_.greetingTimeoutMs / 1000.0});
  }

  // Forgets a connection at once and frees its slot, without waiting for a goodbye that a
  // hostile peer would never acknowledge.
  void Cut(RoomHub::PeerId id, ENetPeer* peer, DisconnectReason reason) {
    hub_.Drop(id);
    peers_.erase(id);
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
  }

  // Half-open handshakes past their deadline give their slot back; so do connections that
  // never greeted.
  void Sweep(double now) {
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& peer = host_->peers[i];
      HalfOpen& half = halfOpen_[i];
      if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
        half.tracked = false;
        continue;
      }
      if (!half.tracked || half.connectId != peer.connectID) {
        half = HalfOpen{true, peer.connectID, now + options_.handshakeTimeoutMs / 1000.0};
      } else if (now >= half.deadline) {
        enet_peer_reset(&peer);
        half.tracked = false;
        ServerCounters::Bump(counters_.handshakesExpired);
      }
    }
    std::erase_if(waiting_, [&](const Waiting& w) {
      if (!hub_.Waiting(w.id)) return true;  // greeted, or gone already
      auto it = peers_.find(w.id);
      if (it == peers_.end()) return true;
      if (now < w.deadline) return false;
      ServerCounters::Bump(counters_.greetingsExpired);
      Cut(w.id, it->second, DisconnectReason::Timeout);
      return true;
    });
  }

  // ENet holds more than the budget: drop the connections holding the most until it is back
  // under three quarters of it, those that have not greeted first.
  void Evict() {
    struct Heavy {
      ENetPeer* peer;
      std::size_t bytes;
      bool greeted;
    };
    std::vector<Heavy> heavy;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& peer = host_->peers[i];
      if (peer.state == ENET_PEER_STATE_DISCONNECTED) continue;
      const std::size_t bytes = QueuedBytes(peer);
      if (bytes < kQueuedCommandOverhead * 4) continue;  // a real client's few messages in flight
      const auto id = IdOf(&peer);
      heavy.push_back({&peer, bytes, id != 0 && hub_.Greeted(id)});
    }
    std::sort(heavy.begin(), heavy.end(), [](const Heavy& a, const Heavy& b) {
      if (a.greeted != b.greeted) return !a.greeted;
      return a.bytes > b.bytes;
    });
    const std::size_t target = memoryFloor_ + options_.memoryBudgetBytes / 4 * 3;
    for (const Heavy& h : heavy) {
      if (EnetAllocatedBytes() <= target) break;
      ServerCounters::Bump(counters_.memoryEvictions);
      if (const auto id = IdOf(h.peer); id != 0) {
        Cut(id, h.peer, DisconnectReason::Misbehaving);
      } else {
        enet_peer_reset(h.peer);
      }
    }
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
  HandshakeGate gate_;
  std::chrono::steady_clock::time_point epoch_;
  RoomHub hub_;
  ENetHost* host_ = nullptr;
  std::unordered_map<RoomHub::PeerId, ENetPeer*> peers_;
  RoomHub::PeerId nextPeerId_ = 1;

  struct HalfOpen {
    bool tracked = false;
    enet_uint32 connectId = 0;
    double deadline = 0;
  };
  std::vector<HalfOpen> halfOpen_;  // by slot index
  struct Waiting {
    RoomHub::PeerId id;
    double deadline;
  };
  std::vector<Waiting> waiting_;  // connections that have not greeted, oldest first
  double nextSweep_ = 0;
  // What ENet held before this server's first peer; the budget is counted above it.
  std::size_t memoryFloor_ = 0;
  std::size_t peakHeld_ = 0;
};

struct RoomServer::Host {
  RoomServerOptions options;  // this host's share of the limits, and its own port
  ServerCounters counters;
  std::unique_ptr<Transport> transport;
  std::thread thread;
  std::uint16_t port = 0;
  // Cookies naming this host in the steering window, and its accepted connects before the
  // window began: their difference is the clients on their way that its figures miss.
  std::uint64_t windowGrants = 0;
  std::uint64_t connectsBeforeWindow = 0;
};

namespace {

std::size_t Share(std::size_t total, std::size_t hosts) {
  return (total + hosts - 1) / hosts;
}

}  // namespace

RoomServer::RoomServer(RoomServerOptions options) : options_(std::move(options)) {
  options_.hosts = std::max<std::size_t>(1, options_.hosts);
}

RoomServer::~RoomServer() {
  Stop();
}

std::uint16_t RoomServer::Start() {
  if (running_) return port_;
  EnsureEnetInitialized();
  const std::size_t n = options_.hosts;
  hosts_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    auto host = std::make_unique<Host>();
    host->options = options_;
    if (n > 1) {
      // A burst of arrivals is steered on figures a moment old, so a host may take a little more
      // than its share before the others are chosen.
      auto& limits = host->options.limits;
      limits.maxPlayers = Share(options_.limits.maxPlayers, n) * 5 / 4;
      limits.maxRooms = Share(options_.limits.maxRooms, n) * 5 / 4;
      limits.maxWaiting = Share(options_.limits.maxWaiting, n) * 5 / 4;
      if (options_.port != 0) host->options.port = static_cast<std::uint16_t>(options_.port + i);
    }
    host->transport = std::make_unique<Transport>(host->options, host->counters, cookies_,
                                                  [this] { return ChooseHostPort(); });
    host->port = host->transport->Bind();
    hosts_.push_back(std::move(host));
  }
  port_ = hosts_.front()->port;
  stopRequested_ = false;
  running_ = true;
  for (auto& host : hosts_) host->thread = std::thread([this, h = host.get()] { Run(*h); });
  return port_;
}

void RoomServer::Stop() {
  if (!running_) return;
  stopRequested_ = true;
  // The hosts' figures stay readable after the stop; only the transports go.
  for (auto& host : hosts_) {
    if (host->thread.joinable()) host->thread.join();
    host->transport.reset();
  }
  running_ = false;
}

std::vector<std::uint16_t> RoomServer::Ports() const {
  std::vector<std::uint16_t> ports;
  for (const auto& host : hosts_) ports.push_back(host->port);
  return ports;
}

ServerStats RoomServer::HostStats(std::size_t host) const {
  return host < hosts_.size() ? hosts_[host]->counters.Snapshot() : ServerStats{};
}

ServerStats RoomServer::Stats() const {
  ServerStats sum;
  for (const auto& host : hosts_) {
    const ServerStats s = host->counters.Snapshot();
    sum.peers += s.peers;
    sum.waitingPeers += s.waitingPeers;
    sum.rooms += s.rooms;
    sum.joinableRooms += s.joinableRooms;
    sum.messagesIn += s.messagesIn;
    sum.messagesOut += s.messagesOut;
    sum.malformedDropped += s.malformedDropped;
    sum.oversizedDropped += s.oversizedDropped;
    sum.outOfOrderDropped += s.outOfOrderDropped;
    sum.unauthorizedDropped += s.unauthorizedDropped;
    sum.rejectedPeers += s.rejectedPeers;
    sum.kickedPeers += s.kickedPeers;
    sum.handshakesExpired += s.handshakesExpired;
    sum.greetingsExpired += s.greetingsExpired;
    sum.memoryEvictions += s.memoryEvictions;
    sum.datagramsScreened += s.datagramsScreened;
    sum.cookiesIssued += s.cookiesIssued;
    sum.handshakesRefused += s.handshakesRefused;
    sum.connectsAccepted += s.connectsAccepted;
    sum.peakQueuedBytes = std::max(sum.peakQueuedBytes, s.peakQueuedBytes);
    sum.cpuSeconds += s.cpuSeconds;
  }
  return sum;
}

// Random matchmaking only pairs players of one host, so arrivals go where a partner waits, else
// to the first host below its share: a handful of players all meet on the first host, and a full
// service has every host at its share.
std::uint16_t RoomServer::ChooseHostPort() {
  if (hosts_.size() == 1) return 0;
  std::lock_guard lock(steering_);
  const double now = HandshakeGate::Now();
  // Cookies handed out in the last second or so count towards a host's load until their
  // clients connect and show up in its figures; those that never come are forgotten with the
  // window.
  if (now - steeringWindowStart_ >= 1.0) {
    steeringWindowStart_ = now;
    for (auto& host : hosts_) {
      host->windowGrants = 0;
      host->connectsBeforeWindow = host->counters.connectsAccepted.load(std::memory_order_relaxed);
    }
  }
  const std::size_t share = Share(options_.limits.maxPlayers, hosts_.size());
  auto load = [](const Host& h) {
    const std::uint64_t arrived =
        h.counters.connectsAccepted.load(std::memory_order_relaxed) - h.connectsBeforeWindow;
    const std::uint64_t onTheirWay = h.windowGrants > arrived ? h.windowGrants - arrived : 0;
    return h.counters.peers.load(std::memory_order_relaxed) +
           h.counters.waitingPeers.load(std::memory_order_relaxed) + onTheirWay;
  };
  Host* chosen = nullptr;
  for (auto& host : hosts_)
    if (host->counters.joinableRooms.load(std::memory_order_relaxed) > 0 && load(*host) < share) {
      chosen = host.get();
      break;
    }
  for (auto it = hosts_.begin(); !chosen && it != hosts_.end(); ++it)
    if (load(**it) < share) chosen = it->get();
  if (!chosen)
    chosen = std::min_element(hosts_.begin(), hosts_.end(), [&](const auto& a, const auto& b) {
               return load(*a) < load(*b);
             })->get();
  ++chosen->windowGrants;
  return chosen->port;
}

void RoomServer::Run(Host& host) {
  // Named so that top -H and profilers can tell the service threads from the game's.
  pthread_setname_np(pthread_self(), "room-server");
  while (!stopRequested_.load(std::memory_order_relaxed)) {
    host.transport->Pump(5);
    host.counters.cpuSeconds.store(ThreadCpuSeconds(), std::memory_order_relaxed);
  }
  host.transport->Shutdown();
}

}  // namespace room
