#include "room/Handshake.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "room/WireReader.h"
#include "room/WireWriter.h"

namespace room {
namespace {

enum class Kind : std::uint8_t { Request = 1, Grant = 2, Refusal = 3 };

void WriteHead(WireWriter& w, Kind kind) {
  for (const auto b : kHandshakeMagic) w.U8(b);
  w.U8(static_cast<std::uint8_t>(kind));
}

void WriteU64(WireWriter& w, std::uint64_t v) {
  w.U32(static_cast<std::uint32_t>(v));
  w.U32(static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t ReadU64(WireReader& r) {
  const std::uint64_t low = r.U32();
  return low | (std::uint64_t{r.U32()} << 32);
}

// Reads past the magic; the kind byte, or 0 when the bytes are not a handshake datagram.
Kind ReadHead(WireReader& r, std::span<const std::uint8_t> bytes) {
  if (!IsHandshakeDatagram(bytes)) return Kind{0};
  for (std::size_t i = 0; i < kHandshakeMagic.size(); ++i) r.U8();
  return static_cast<Kind>(r.U8());
}

std::uint16_t LoadBe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

bool IsHandshakeDatagram(std::span<const std::uint8_t> bytes) {
  return bytes.size() > kHandshakeMagic.size() &&
         std::equal(kHandshakeMagic.begin(), kHandshakeMagic.end(), bytes.begin());
}

std::vector<std::uint8_t> EncodeCookieRequest(const CookieRequest& request) {
  WireWriter w;
  WriteHead(w, Kind::Request);
  w.U32(request.protocolVersion);
  WriteU64(w, request.nonce);
  w.Bytes().resize(kCookieRequestBytes, 0);
  return w.Bytes();
}

void EncodeCookieAnswer(const CookieAnswer& answer, std::vector<std::uint8_t>& out) {
  WireWriter w(out);
  if (const auto* grant = std::get_if<CookieGrant>(&answer)) {
    WriteHead(w, Kind::Grant);
    WriteU64(w, grant->nonce);
    w.U32(grant->cookie);
    w.U16(grant->port);
  } else {
    const auto& refusal = std::get<CookieRefusal>(answer);
    WriteHead(w, Kind::Refusal);
    WriteU64(w, refusal.nonce);
    w.U32(static_cast<std::uint32_t>(refusal.reason));
  }
}

std::optional<CookieRequest> DecodeCookieRequest(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kCookieRequestBytes) return std::nullopt;
  WireReader r(bytes);
  if (ReadHead(r, bytes) != Kind::Request) return std::nullopt;
  CookieRequest request;
  request.protocolVersion = r.U32();
  request.nonce = ReadU64(r);
  return r.Ok() ? std::optional{request} : std::nullopt;
}

std::optional<CookieAnswer> DecodeCookieAnswer(std::span<const std::uint8_t> bytes) {
  WireReader r(bytes);
  switch (ReadHead(r, bytes)) {
    case Kind::Grant: {
      CookieGrant grant;
      grant.nonce = ReadU64(r);
      grant.cookie = r.U32();
      grant.port = r.U16();
      if (r.Done() && IsCookie(grant.cookie)) return grant;
      return std::nullopt;
    }
    case Kind::Refusal: {
      CookieRefusal refusal;
      refusal.nonce = ReadU64(r);
      refusal.reason = static_cast<DisconnectReason>(r.U32());
      if (r.Done()) return refusal;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<EnetConnect> ReadEnetConnect(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < 2) return std::nullopt;
  const std::uint16_t word = LoadBe16(datagram.data());
  const std::uint16_t flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  const std::uint16_t peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // Only a datagram addressed to no peer can open a connection, and ENet reads nothing after a
  // first command that is not the connect (nor after the connect, for a new peer).
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED))
    return std::nullopt;
  const std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  if (datagram.size() < headerSize + sizeof(ENetProtocolConnect)) return std::nullopt;
  ENetProtocolConnect connect;
  std::memcpy(&connect, datagram.data() + headerSize, sizeof connect);
  if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
    return std::nullopt;
  return EnetConnect{ENET_NET_TO_HOST_16(connect.outgoingPeerID), ENET_NET_TO_HOST_32(connect.data)};
}

void EncodeConnectRefusal(std::uint16_t clientSlot, DisconnectReason reason, std::vector<std::uint8_t>& out) {
  const std::uint16_t peerId =
      ENET_HOST_TO_NET_16(static_cast<std::uint16_t>(clientSlot & ENET_PROTOCOL_MAXIMUM_PEER_ID));
  ENetProtocolDisconnect disconnect{};
  disconnect.header.command = ENET_PROTOCOL_COMMAND_DISCONNECT;
  disconnect.header.channelID = 0xFF;
  disconnect.data = ENET_HOST_TO_NET_32(static_cast<std::uint32_t>(reason));
  out.resize(sizeof peerId + sizeof disconnect);
  std::memcpy(out.data(), &peerId, sizeof peerId);
  std::memcpy(out.data() + sizeof peerId, &disconnect, sizeof disconnect);
}

std::optional<CookieAnswer> FetchCookie(ENetHost* host, const ENetAddress& server, std::uint32_t timeoutMs) {
  std::random_device entropy;
  const std::uint64_t nonce = (std::uint64_t{entropy()} << 32) | entropy();
  const auto request = EncodeCookieRequest(CookieRequest{kProtocolVersion, nonce});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::uint8_t received[256];
  while (std::chrono::steady_clock::now() < deadline) {
    ENetBuffer out{};
    out.data = const_cast<std::uint8_t*>(request.data());
    out.dataLength = request.size();
    enet_socket_send(host->socket, &server, &out, 1);
    // Asked again every 100 ms, in case the request or its answer was lost.
    const auto askAgain = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < askAgain) {
      enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
      if (enet_socket_wait(host->socket, &wait, 10) != 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE)) continue;
      ENetAddress from{};
      ENetBuffer in{};
      in.data = received;
      in.dataLength = sizeof received;
      const int length = enet_socket_receive(host->socket, &from, &in, 1);
      if (length <= 0 || from.host != server.host || from.port != server.port) continue;
      auto answer = DecodeCookieAnswer({received, static_cast<std::size_t>(length)});
      if (answer && std::visit([](const auto& a) { return a.nonce; }, *answer) == nonce) return answer;
    }
  }
  return std::nullopt;
}

ENetPeer* ConnectWithCookie(ENetHost* host, const ENetAddress& server, std::size_t channelCount) {
  const auto answer = FetchCookie(host, server);
  const auto* grant = answer ? std::get_if<CookieGrant>(&*answer) : nullptr;
  if (!grant) return nullptr;
  ENetAddress target = server;
  if (grant->port != 0) target.port = grant->port;
  return enet_host_connect(host, &target, channelCount, grant->cookie);
}

}  // namespace room
