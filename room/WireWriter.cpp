/*
 * Turns values into a compact binary stream appended to the buffer the writer points at.
 * Multi-byte numbers are broken down to single bytes, and floats travel as their raw bit patterns.
 * Compound values are built from these pieces with no field names or padding, so the order of
 * calls is itself the format. Strings may hold at most 65535 bytes and lists at most 255 entries,
 * the limits of their length prefixes.
 */
#include "room/WireWriter.h"

#include <bit>
#include <cstring>

namespace room {

void WireWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::Append(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_->insert(bytes_->end(), p, p + size);
}

void WireWriter::U32(std::uint32_t v) {
  // Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  Append(b, sizeof b);
}

void WireWriter::F32(float v) {
  U32(std::bit_cast<std::uint32_t>(v));
}

void WireWriter::F64(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  U32(static_cast<std::uint32_t>(bits));
  U32(static_cast<std::uint32_t>(bits >> 32));
}

void WireWriter::String(std::string_view s) {
  // The length counts bytes, not characters; "abc" becomes 03 00 61 62 63.
  U16(static_cast<std::uint16_t>(s.size()));
  Append(s.data(), s.size());
}

void WireWriter::Val(const Value& v) {
  // The variant index is the type tag, so reordering the alternatives of Value changes the format.
  U8(static_cast<std::uint8_t>(v.index()));
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>)
          Bool(x);
        else if constexpr (std::is_same_v<T, std::int32_t>)
          I32(x);
        else if constexpr (std::is_same_v<T, double>)
          F64(x);
        else
          String(x);
      },
      v);
}

void WireWriter::Values(const ValueList& list) {
  U8(static_cast<std::uint8_t>(list.size()));
  for (const auto& v : list) Val(v);
}

void WireWriter::Props(const Properties& props) {
  U8(static_cast<std::uint8_t>(props.size()));
  for (const auto& [key, value] : props) {
    String(key);
    Val(value);
  }
}

void WireWriter::Position(const Vec3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void WireWriter::Rotation(const Quat& q) {
  F32(q.x);
  F32(q.y);
  F32(q.z);
  F32(q.w);
}

void WireWriter::Floats(const std::vector<float>& values) {
  U8(static_cast<std::uint8_t>(values.size()));
  for (float f : values) F32(f);
}

}  // namespace room
