#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "room/Value.h"

namespace room {

// Reads what WireWriter wrote. Any short read, bad tag, over-long list or non-finite number
// marks the reader failed and every later read returns a default, so a decoder can read a
// whole message and check Ok() once at the end.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  bool Bool();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();
  double F64();
  std::string String(std::size_t maxLength);
  Value Val();
  ValueList Values();
  Properties Props();
  Vec3 Position();
  Quat Rotation();
  std::vector<float> Floats();
  // Same as Floats(), into a vector whose capacity is kept from earlier messages.
  void Floats(std::vector<float>& out);

  void Fail() { ok_ = false; }
  // True when nothing failed and the whole message was consumed: trailing bytes are as
  // suspicious as missing ones.
  bool Done() const { return ok_ && pos_ == bytes_.size(); }
  bool Ok() const { return ok_; }

 private:
  bool Need(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace room
