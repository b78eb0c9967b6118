#include "backend/TextRules.h"

#include <charconv>

#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

// The marks, embeddings, overrides and isolates that reorder the text around them: U+202E shows
// "evil" as "live", and would do it on every ranking and share page a name appears on.
bool IsBidiControl(uint32_t cp) {
  return cp == 0x061c || cp == 0x200e || cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::optional<int64_t> ParseDecimal(std::string_view text) {
  const size_t digitsFrom = !text.empty() && text.front() == '-' ? 1 : 0;
  // Twenty characters hold the longest int64_t, -9223372036854775808; a lone "-" has no digits and
  // is refused.
  if (text.size() == digitsFrom || text.size() > 20) return std::nullopt;
  for (size_t i = digitsFrom; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 9223372036854775808 passes the checks above but overflows, which ec reports.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsTrackId(std::string_view text) {
  if (text.size() != game::contract::limit::kTrackIdDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<size_t> CountPrintableCodePoints(std::string_view text) {
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    size_t length = 0;
    if (lead < 0x80) {
      cp = lead;
      length = 1;
    } else if ((lead & 0xe0) == 0xc0) {
      cp = lead & 0x1f;
      length = 2;
    } else if ((lead & 0xf0) == 0xe0) {
      cp = lead & 0x0f;
      length = 3;
    } else if ((lead & 0xf8) == 0xf0) {
      cp = lead & 0x07;
      length = 4;
    } else {
      return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x2028 || cp == 0x2029) return std::nullopt;
    if (IsBidiControl(cp)) return std::nullopt;
    i += length;
    ++count;
  }
  return count;
}

// Empty text counts as blank; a non-ASCII space such as U+00A0 does not.
bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace backend
