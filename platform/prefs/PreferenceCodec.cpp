#include "platform/prefs/PreferenceCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kTrailerTag = "END ";

// 64-bit FNV-1a, relying on unsigned overflow wrapping. It detects accidental damage and is not
// cryptographic. Changing a constant or the order of the two steps would make existing files fail
// with a checksum mismatch.
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

char TypeTag(const PreferenceValue& value) {
  // The tag follows the position of the alternative in the variant, so reordering the alternatives
  // would put the wrong letter in front of the text from ValueText.
  switch (value.index()) {
    case 0:
      return 'i';
    case 1:
      return 'f';
    default:
      return 's';
  }
}

std::string ValueText(const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    // Shortest text that reads back as the very same float.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
    // to_chars writes no terminating zero, so the length comes from the returned pointer.
    return std::string(buffer, result.ptr);
  }
  return std::get<std::string>(value);
}

// Reads the decimal number that ends at `terminator`, advancing `pos` past the terminator.
template <typename T>
bool ReadNumber(std::string_view bytes, std::size_t& pos, char terminator, T& out) {
  std::size_t end = bytes.find(terminator, pos);
  // An empty field is refused, and below so is one with stray characters. From position 0 with a
  // space as terminator, "12 5" gives 12 and moves `pos` to 3; on failure `pos` stays put.
  if (end == std::string_view::npos || end == pos) return false;
  auto result = std::from_chars(bytes.data() + pos, bytes.data() + end, out);
  if (result.ec != std::errc() || result.ptr != bytes.data() + end) return false;
  pos = end + 1;
  return true;
}

bool ParseValue(char tag, std::string_view text, PreferenceValue& out) {
  if (tag == 's') {
    out = std::string(text);
    return true;
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (tag == 'i') {
    std::int32_t value = 0;
    auto result = std::from_chars(first, last, value);
    // Both tests are needed: 2147483648 fails on range, while "12x" parses as 12 but stops before
    // the end.
    if (result.ec != std::errc() || result.ptr != last) return false;
    out = value;
    return true;
  }
  if (tag == 'f') {
    float value = 0.0f;
    auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last) return false;
    out = value;
    return true;
  }
  return false;
}

PreferenceCodec::DecodeResult Fail(std::size_t at, std::string_view what) {
  PreferenceCodec::DecodeResult result;
  result.error = fmt::format("{} at byte {}", what, at);
  return result;
}

}  // namespace

std::string PreferenceCodec::Encode(const PreferenceMap& values) {
  // Sorted keys keep the file stable from one save to the next, which makes it easy to compare by eye.
  std::vector<const PreferenceMap::value_type*> entries;
  entries.reserve(values.size());
  for (const auto& entry : values) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });

  std::string out(kHeader);
  for (const auto* entry : entries) {
    std::string text = ValueText(entry->second);
    // Lengths count bytes, not characters. The integer 5 under "volume" becomes "i 6 1", a
    // newline, "volume5" and a newline.
    out += fmt::format("{} {} {}\n", TypeTag(entry->second), entry->first.size(), text.size());
    out += entry->first;
    out += text;
    out += '\n';
  }
  // The checksum is computed before the trailer is appended, so it covers the header and records
  // only, the same span Decode hashes up to `recordStart`.
  out += fmt::format("{}{} {:016x}\n", kTrailerTag, entries.size(), Checksum(out));
  return out;
}

PreferenceCodec::DecodeResult PreferenceCodec::Decode(std::string_view bytes) {
  if (bytes.substr(0, kHeader.size()) != kHeader) return Fail(0, "not a preference file (bad header)");

  PreferenceMap values;
  std::size_t pos = kHeader.size();
  while (true) {
    if (pos >= bytes.size()) return Fail(pos, "file ends before its trailer");
    const std::size_t recordStart = pos;
    // Records start with 'i', 'f' or 's', so at a record boundary this tag cannot be mistaken for
    // one.
    if (bytes.substr(pos, kTrailerTag.size()) == kTrailerTag) {
      std::size_t trailerPos = pos + kTrailerTag.size();
      std::size_t count = 0;
      std::uint64_t checksum = 0;
      if (!ReadNumber(bytes, trailerPos, ' ', count)) return Fail(recordStart, "bad trailer");
      std::size_t lineEnd = bytes.find('\n', trailerPos);
      if (lineEnd == std::string_view::npos) return Fail(recordStart, "bad trailer");
      auto parsed = std::from_chars(bytes.data() + trailerPos, bytes.data() + lineEnd, checksum, 16);
      if (parsed.ec != std::errc() || parsed.ptr != bytes.data() + lineEnd)
        return Fail(recordStart, "bad trailer");
      if (lineEnd + 1 != bytes.size()) return Fail(lineEnd + 1, "bytes after the trailer");
      // Duplicate keys are refused as they are read, so the map's size equals the number of
      // records.
      if (count != values.size()) return Fail(recordStart, "record count does not match the trailer");
      if (checksum != Checksum(bytes.substr(0, recordStart))) return Fail(recordStart, "checksum mismatch");
      DecodeResult result;
      result.ok = true;
      result.values = std::move(values);
      return result;
    }

    char tag = bytes[pos];
    if ((tag != 'i' && tag != 'f' && tag != 's') || pos + 1 >= bytes.size() || bytes[pos + 1] != ' ')
      return Fail(recordStart, "bad record header");
    pos += 2;
    std::size_t keyLength = 0;
    std::size_t valueLength = 0;
    if (!ReadNumber(bytes, pos, ' ', keyLength) || !ReadNumber(bytes, pos, '\n', valueLength))
      return Fail(recordStart, "bad record header");
    // Lengths are compared with the bytes remaining, so a huge number cannot wrap a sum; they are
    // added only once both fit. With 20 bytes left and a key of 15, a value of 6 exceeds the
    // remaining 5. The last two tests require the closing newline.
    if (keyLength > bytes.size() - pos || valueLength > bytes.size() - pos - keyLength ||
        pos + keyLength + valueLength >= bytes.size() || bytes[pos + keyLength + valueLength] != '\n')
      return Fail(recordStart, "record runs past the end of the file");
    std::string_view key = bytes.substr(pos, keyLength);
    std::string_view text = bytes.substr(pos + keyLength, valueLength);
    PreferenceValue value;
    if (!ParseValue(tag, text, value)) return Fail(pos + keyLength, "bad value");
    if (!values.emplace(std::string(key), std::move(value)).second) return Fail(recordStart, "duplicate key");
    // The extra one skips the closing newline: for "volume5" that is 6 + 1 + 1 = 8 bytes, landing
    // on the next record or the trailer.
    pos += keyLength + valueLength + 1;
  }
}

}  // namespace platform
