/*
 * Builds a form body from ordered name/value pairs. Encode escapes both sides of a pair through
 * EncodeComponent and adds '=' and '&' itself, so a separator inside a value arrives as "%26" or
 * "%3D" and cannot split a field.
 */
#include "platform/net/HttpForm.h"

namespace platform {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

HttpForm& HttpForm::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

HttpForm& HttpForm::Add(std::string name, std::int64_t value) {
  return Add(std::move(name), std::to_string(value));
}

std::string HttpForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Even an empty name and value leave a '=' behind, so `out` is empty only before the first
    // field.
    if (!out.empty()) out.push_back('&');
    out += EncodeComponent(name);
    out.push_back('=');
    out += EncodeComponent(value);
  }
  return out;
}

std::string HttpForm::EncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the cast, a byte such as 0xE3 could be negative and index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace platform
