/*
 * Decodes primitives, strings, values and property maps from a byte buffer, advancing pos_ as it
 * goes. Fixed-size reads go through Need(), and once ok_ is false they yield zero without moving,
 * so callers can read a whole message and check for failure once at the end. Results decoded after
 * a failure are only placeholders.
 */
#include "room/WireReader.h"

#include <bit>
#include <cmath>

namespace room {

// The subtraction cannot wrap, since pos_ advances only after a successful check; testing pos_ + n
// instead could overflow.
bool WireReader::Need(std::size_t n) {
  if (!ok_ || bytes_.size() - pos_ < n) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

bool WireReader::Bool() {
  const auto b = U8();
  if (b > 1) Fail();
  return b == 1;
}

std::uint16_t WireReader::U16() {
  if (!Need(2)) return 0;
  const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  // Low byte comes first on the wire, so the loop starts from the last: 01 02 00 00 gives 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 4;
  return v;
}

float WireReader::F32() {
  const float f = std::bit_cast<float>(U32());
  if (!std::isfinite(f)) {
    Fail();
    return 0;
  }
  return f;
}

double WireReader::F64() {
  // Separate statements fix the order: the low half is read first.
  const std::uint64_t lo = U32();
  const std::uint64_t hi = U32();
  const double d = std::bit_cast<double>(lo | (hi << 32));
  if (!std::isfinite(d)) {
    Fail();
    return 0;
  }
  return d;
}

std::string WireReader::String(std::size_t maxLength) {
  const std::size_t n = U16();
  if (n > maxLength) Fail();
  if (!Need(n)) return {};
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return s;
}

Value WireReader::Val() {
  // Tags follow the order of Value's alternatives, so tag 2 reads a double.
  switch (U8()) {
    case 0:
      return Bool();
    case 1:
      return I32();
    case 2:
      return F64();
    case 3:
      return String(kMaxStringBytes);
    default:
      Fail();
      return false;
  }
}

ValueList WireReader::Values() {
  const std::size_t n = U8();
  if (n > kMaxValues) Fail();
  ValueList list;
  for (std::size_t i = 0; i < n && ok_; ++i) list.push_back(Val());
  return list;
}

Properties WireReader::Props() {
  const std::size_t n = U8();
  if (n > kMaxProperties) Fail();
  Properties props;
  for (std::size_t i = 0; i < n && ok_; ++i) {
    // Key and value are read in separate statements because argument evaluation order is
    // unspecified.
    auto key = String(kMaxKeyBytes);
    auto value = Val();
    // A repeated key would silently lose one of the values; treat it as a broken message.
    if (!props.emplace(std::move(key), std::move(value)).second) Fail();
  }
  return props;
}

Vec3 WireReader::Position() {
  Vec3 v;
  v.x = F32();
  v.y = F32();
  v.z = F32();
  return v;
}

Quat WireReader::Rotation() {
  Quat q;
  q.x = F32();
  q.y = F32();
  q.z = F32();
  q.w = F32();
  return q;
}

std::vector<float> WireReader::Floats() {
  std::vector<float> values;
  Floats(values);
  return values;
}

void WireReader::Floats(std::vector<float>& out) {
  // Clearing keeps the capacity, so a reused vector avoids reallocating.
  out.clear();
  const std::size_t n = U8();
  if (n > kMaxStreamFloats) Fail();
  for (std::size_t i = 0; i < n && ok_; ++i) out.push_back(F32());
}

}  // namespace room
