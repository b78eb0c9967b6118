#include "platform/share/WebShare.h"

namespace platform {

std::string WebShare::Twitter(std::string_view message) {
  return "https://twitter.com/intent/tweet?text=" + Encode(message);
}

std::string WebShare::Line(std::string_view message) {
  return "https://line.me/R/share?text=" + Encode(message);
}

std::string WebShare::Facebook() {
  return "https://www.facebook.com/sharer/sharer.php";
}

std::string WebShare::Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would index outside kHex; as
    // unsigned, 0xE3 gives digits 14 and 3, so %E3.
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                            u == '-' || u == '.' || u == '_' || u == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

}  // namespace platform
