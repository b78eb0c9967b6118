#include "room/HandshakeGate.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>

#include "room/Handshake.h"

namespace room {

double HandshakeGate::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HandshakeGate::Admit(ENetHost* host) {
  const std::span<const std::uint8_t> datagram{host->receivedData, host->receivedDataLength};
  switch (Screen(datagram, host->receivedAddress.host, host->receivedAddress.port, Now())) {
    case Verdict::Pass:
      return true;
    case Verdict::Drop:
      return false;
    case Verdict::Answer:
      break;
  }
  ENetBuffer buffer{};
  buffer.data = answer_.data();
  buffer.dataLength = answer_.size();
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return false;
}

HandshakeGate::Verdict HandshakeGate::Screen(std::span<const std::uint8_t> datagram, std::uint32_t ip,
                                             std::uint16_t port, double now) {
  if (IsHandshakeDatagram(datagram)) return OnRequest(datagram, ip, port, now);
  const auto connect = ReadEnetConnect(datagram);
  if (!connect) return Verdict::Pass;
  if (IsCookie(connect->data) && jar_.Valid(connect->data, ip, port, ownPort_, now)) return Verdict::Pass;
  // A client from before the cookie exchange sent its protocol version here: tell it plainly
  // that it is too old. Anything else is a forged or expired cookie.
  const auto reason =
      IsCookie(connect->data) ? DisconnectReason::HandshakeRefused : DisconnectReason::ProtocolMismatch;
  ServerCounters::Bump(counters_.handshakesRefused);
  if (!MayRefuse(ip, now)) return Verdict::Drop;
  EncodeConnectRefusal(connect->clientSlot, reason, answer_);
  return Verdict::Answer;
}

bool HandshakeGate::MayRefuse(std::uint32_t ip, double now) {
  // Multiplicative hashing spreads neighbouring addresses over the table.
  Bucket& bucket = refusals_[(ip * 2654435761u) >> 20 & (kRefusalBuckets - 1)];
  const double elapsed = std::max(0.0, now - bucket.at);
  bucket.tokens = std::min(kRefusalsPerSecond, bucket.tokens + elapsed * kRefusalsPerSecond);
  bucket.at = std::max(bucket.at, now);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

HandshakeGate::Verdict HandshakeGate::OnRequest(std::span<const std::uint8_t> datagram, std::uint32_t ip,
                                                std::uint16_t port, double now) {
  // Anything shorter than a full request could be answered with more than it brought.
  const auto request = DecodeCookieRequest(datagram);
  if (!request) return Verdict::Drop;
  if (request->protocolVersion != kProtocolVersion) {
    ServerCounters::Bump(counters_.handshakesRefused);
    EncodeCookieAnswer(CookieRefusal{request->nonce, DisconnectReason::ProtocolMismatch}, answer_);
    return Verdict::Answer;
  }
  const std::uint16_t chosen = choosePort_ ? choosePort_() : 0;
  const std::uint16_t target = chosen != 0 ? chosen : ownPort_;
  ServerCounters::Bump(counters_.cookiesIssued);
  EncodeCookieAnswer(CookieGrant{request->nonce, jar_.Issue(ip, port, target, now),
                                 chosen == ownPort_ ? std::uint16_t{0} : chosen},
                     answer_);
  return Verdict::Answer;
}

}  // namespace room
