#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/PreferenceValue.h"

namespace platform {

// The byte form of a preference file. Every record carries the byte lengths of its key and value, so
// names and messages may hold any bytes (line breaks, invalid UTF-8); a trailer with the record count and
// a checksum over everything before it tells a complete file from a damaged one.
class PreferenceCodec {
 public:
  // Every preference file starts with these bytes.
  static constexpr std::string_view kHeader = "MOWRACE-PREFS 1\n";

  static std::string Encode(const PreferenceMap& values);

  struct DecodeResult {
    bool ok = false;
    PreferenceMap values;
    std::string error;  // what is wrong and at which byte, when !ok
  };
  static DecodeResult Decode(std::string_view bytes);
};

}  // namespace platform
