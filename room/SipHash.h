#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace room {

using SipKey = std::array<std::uint8_t, 16>;

// SipHash-2-4: a keyed hash short enough for every datagram and, without the key, as hard to
// forge as a MAC. The service signs its handshake cookies with it.
std::uint64_t SipHash24(const SipKey& key, std::span<const std::uint8_t> data);

}  // namespace room
