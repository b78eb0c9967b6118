#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "room/Protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetAddress ENetAddress;

namespace room {

// Before ENet's own handshake a client asks for a cookie in one datagram and gets one back.
// The service holds nothing for the asker until the cookie returns inside ENet's connect, so a
// flood from forged addresses, which never see their cookies, takes no connection slot. These
// datagrams go out on the ENet socket itself and are told apart by their first four bytes,
// which as an ENet header would claim compression: something neither side ever sends.
inline constexpr std::array<std::uint8_t, 4> kHandshakeMagic{0xFF, 0xFF, 0x4D, 0x57};
// A request is padded to this size so that no answer is ever larger than what was asked:
// forged requests cannot turn the service into an amplifier.
inline constexpr std::size_t kCookieRequestBytes = 32;

struct CookieRequest {
  std::uint32_t protocolVersion = kProtocolVersion;
  std::uint64_t nonce = 0;  // echoed in the answer, so nobody off the path can answer instead
};
struct CookieGrant {
  std::uint64_t nonce = 0;
  std::uint32_t cookie = 0;  // goes as the data of ENet's connect
  std::uint16_t port = 0;    // the port to connect to; 0: the one that was asked
};
struct CookieRefusal {
  std::uint64_t nonce = 0;
  DisconnectReason reason = DisconnectReason::ProtocolMismatch;
};
using CookieAnswer = std::variant<CookieGrant, CookieRefusal>;

// Cookies always have the top bit set; connect data without it comes from a client that predates
// the cookie exchange and sent its protocol version there.
inline constexpr std::uint32_t kCookieMark = 0x8000'0000u;
inline constexpr bool IsCookie(std::uint32_t connectData) {
  return (connectData & kCookieMark) != 0;
}

bool IsHandshakeDatagram(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeCookieRequest(const CookieRequest& request);
void EncodeCookieAnswer(const CookieAnswer& answer, std::vector<std::uint8_t>& out);
inline std::vector<std::uint8_t> EncodeCookieAnswer(const CookieAnswer& answer) {
  std::vector<std::uint8_t> out;
  EncodeCookieAnswer(answer, out);
  return out;
}
// Empty unless the bytes are exactly one such datagram.
std::optional<CookieRequest> DecodeCookieRequest(std::span<const std::uint8_t> bytes);
std::optional<CookieAnswer> DecodeCookieAnswer(std::span<const std::uint8_t> bytes);

// What ENet's connect command carries that the door looks at.
struct EnetConnect {
  std::uint16_t clientSlot = 0;  // the client's own peer number, where an answer is addressed
  std::uint32_t data = 0;
};
// The connect that opens a datagram addressed to no peer yet, as ENet reads it; empty when the
// datagram opens no connection.
std::optional<EnetConnect> ReadEnetConnect(std::span<const std::uint8_t> datagram);
// ENet's disconnect addressed to a client still connecting: it ends the client's attempt at
// once with `reason`, and the service sends it without holding any state. Ten bytes, less than
// the connect it answers.
void EncodeConnectRefusal(std::uint16_t clientSlot, DisconnectReason reason, std::vector<std::uint8_t>& out);

// For tools and tests that drive ENet themselves: asks for a cookie on the host's own socket and
// waits up to `timeoutMs` for the answer, reading the socket directly (call it before the host
// has any peer). The game's client does the same without blocking.
std::optional<CookieAnswer> FetchCookie(ENetHost* host, const ENetAddress& server,
                                        std::uint32_t timeoutMs = 2000);
// enet_host_connect with a fetched cookie, to the port the answer names; null when none came.
ENetPeer* ConnectWithCookie(ENetHost* host, const ENetAddress& server,
                            std::size_t channelCount = kChannelCount);

}  // namespace room
