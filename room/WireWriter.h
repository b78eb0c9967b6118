#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "room/Value.h"

namespace room {

// Appends little-endian fields to a byte buffer; the reader mirrors every call. The server
// hands in a buffer it keeps between messages, so encoding a relay allocates nothing once the
// buffer has grown to the largest message.
class WireWriter {
 public:
  WireWriter() : bytes_(&own_) {}
  // Writes into `out` after clearing it; `out` must outlive the writer.
  explicit WireWriter(std::vector<std::uint8_t>& out) : bytes_(&out) { out.clear(); }
  WireWriter(const WireWriter&) = delete;
  WireWriter& operator=(const WireWriter&) = delete;

  void U8(std::uint8_t v) { bytes_->push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void F64(double v);
  void String(std::string_view s);
  void Val(const Value& v);
  void Values(const ValueList& list);
  void Props(const Properties& props);
  void Position(const Vec3& v);
  void Rotation(const Quat& q);
  void Floats(const std::vector<float>& values);

  std::vector<std::uint8_t>& Bytes() { return *bytes_; }

 private:
  void Append(const void* data, std::size_t size);

  std::vector<std::uint8_t> own_;
  std::vector<std::uint8_t>* bytes_;
};

}  // namespace room
