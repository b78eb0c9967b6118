#include "sim/replay/ReplayJson.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace game {

namespace {

__extension__ typedef unsigned __int128 Wide;  // GCC and Clang both have it; -Wpedantic does not know

constexpr double kPowersOfTen[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                   1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 15 significant digits of a float in [1E-04, 1E+15), without the general-purpose printer. A float
// is m·2^e with m below 2^24, so m·10^p fits in 128 bits for every p this range needs, and the
// correctly rounded digits come out of one multiply and one shift.
bool AppendFifteenDigits(std::string& out, float value) {
  static constexpr std::uint64_t kPow10[] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull};
  std::uint32_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  const bool negative = (raw >> 31) != 0;
  const int biased = static_cast<int>((raw >> 23) & 0xFFu);
  if (biased == 0 || biased == 0xFF) return false;  // subnormal or non-finite: not in this range
  const std::uint64_t mantissa = (raw & 0x7FFFFFu) | 0x800000u;
  int shift = 150 - biased;  // |value| = mantissa / 2^shift
  const double magnitude = std::abs(static_cast<double>(value));
  int k = -4;  // decimal exponent: 10^k <= magnitude < 10^(k+1)
  while (k < 14 && magnitude >= kPowersOfTen[k + 5]) ++k;
  const int p = 14 - k;
  if (p < 0 || p > 18) return false;
  Wide scaled = static_cast<Wide>(mantissa) * kPow10[p];
  if (shift < 0) {
    scaled <<= -shift;
    shift = 0;
  }
  if (shift >= 120) return false;
  Wide digits = scaled >> shift;
  if (shift > 0) {
    const Wide rest = scaled - (digits << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1u))) ++digits;  // ties to even
  }
  if (digits >= kPow10[15]) {  // rounded up to the next power of ten
    digits /= 10u;
    ++k;
  }
  if (k >= 15) return false;
  char text[16];
  auto n = static_cast<std::uint64_t>(digits);
  for (int i = 14; i >= 0; --i) {
    text[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int used = 15;
  while (used > 1 && text[used - 1] == '0') --used;
  if (negative) out += '-';
  if (k < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-k - 1), '0');
    out.append(text, static_cast<size_t>(used));
    return true;
  }
  const int whole = k + 1;
  out.append(text, static_cast<size_t>(std::min(whole, used)));
  if (used > whole) {
    out += '.';
    out.append(text + whole, static_cast<size_t>(used - whole));
  } else {
    out.append(static_cast<size_t>(whole - used), '0');
    out += ".0";
  }
  return true;
}

}  // namespace

void ReplayJson::AppendFloat(std::string& out, float value) {
  const double widened = value;
  // A non-finite number has no JSON spelling; a run never holds one on purpose, and writing it would
  // make the whole replay unreadable, so it goes out as 0.
  if (!std::isfinite(widened)) {
    out += "0.0";
    return;
  }
  const double magnitude = std::abs(widened);
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    if (AppendFifteenDigits(out, value)) return;
  }
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, widened, std::chars_format::general, 15);
  bool hasPointOrExponent = false;
  for (char* c = buffer; c != end; ++c) {
    if (*c == 'e') *c = 'E';
    if (*c == '.' || *c == 'E') hasPointOrExponent = true;
  }
  out.append(buffer, end);
  if (!hasPointOrExponent) out += ".0";
}

std::string ReplayJson::Write(const std::vector<ReplayData>& samples) {
  std::string out;
  out.reserve(2 + samples.size() * 112);
  out += '[';
  char number[16];
  auto appendInt = [&](int value) {
    auto [end, ec] = std::to_chars(number, number + sizeof number, value);
    out.append(number, end);
  };
  for (size_t i = 0; i < samples.size(); ++i) {
    const ReplayData& s = samples[i];
    if (i > 0) out += ',';
    out += "{\"time\":";
    AppendFloat(out, s.time);
    out += ",\"frame\":";
    appendInt(s.frame);
    out += ",\"pos\":{\"x\":";
    AppendFloat(out, s.pos.x);
    out += ",\"y\":";
    AppendFloat(out, s.pos.y);
    out += ",\"z\":";
    AppendFloat(out, s.pos.z);
    out += "},\"angleY\":";
    AppendFloat(out, s.angleY);
    out += ",\"status\":";
    appendInt(s.status);
    out += '}';
  }
  out += ']';
  return out;
}

namespace {

// A small reader for exactly this shape. It never recurses deeper than kMaxDepth and never reads past
// the text, so a hostile or truncated replay is only ever an error.
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Reader {
 public:
  Reader(std::string_view text, const ReplayReadRules& rules) : text_(text), rules_(rules) {}

  std::optional<std::vector<ReplayData>> ReadAll() {
    std::vector<ReplayData> samples;
    SkipSpace();
    if (!Consume('[')) return Fail("a replay starts with '['");
    SkipSpace();
    if (Consume(']')) return Finish(std::move(samples));
    while (true) {
      if (samples.size() >= rules_.maxSamples) return Fail("more samples than a run may have");
      ReplayData sample;
      if (!ReadSample(sample)) return std::nullopt;
      samples.push_back(sample);
      SkipSpace();
      if (Consume(',')) continue;
      if (Consume(']')) return Finish(std::move(samples));
      return Fail("expected ',' or ']' after a sample");
    }
  }

  std::string error;

 private:
  static constexpr int kMaxDepth = 32;

  struct Number {
    bool isInteger = false;
    std::int64_t integer = 0;
    double real = 0.0;
  };

  std::optional<std::vector<ReplayData>> Finish(std::vector<ReplayData> samples) {
    SkipSpace();
    if (pos_ != text_.size()) return Fail("unexpected text after the replay");
    return samples;
  }

  std::nullopt_t Fail(const char* reason) {
    if (error.empty()) error = std::string(reason) + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool Consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // The string's text goes to `view`: straight out of the replay when it has no escapes (member names
  // never do), else decoded into `out`.
  bool ReadString(std::string& out, std::string_view& view) {
    SkipSpace();
    if (!Consume('"')) return Fail("expected a member name"), false;
    for (size_t end = pos_; end < text_.size(); ++end) {
      const char c = text_[end];
      if (c == '"') {
        view = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
      }
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20) break;
    }
    out.clear();
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') {
        view = out;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string"), false;
      if (c == '\\') {
        if (pos_ >= text_.size()) break;
        char e = text_[pos_++];
        switch (e) {
          case '"':
          case '\\':
          case '/':
            out += e;
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u':
            // Member names of a replay are plain ASCII; keep escaped characters as a marker only.
            for (int i = 0; i < 4; ++i) {
              if (pos_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                return Fail("bad \\u escape"), false;
              ++pos_;
            }
            out += '?';
            break;
          default:
            return Fail("bad escape in a string"), false;
        }
      } else {
        out += c;
      }
    }
    return Fail("unterminated string"), false;
  }

  bool ReadNumber(Number& number) {
    SkipSpace();
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t digits = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ == digits) return Fail("expected a number"), false;
    bool real = false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      real = true;
      ++pos_;
      const size_t fraction = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      if (pos_ == fraction) return Fail("expected digits after '.'"), false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      real = true;
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      const size_t exponent = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      if (pos_ == exponent) return Fail("expected digits in the exponent"), false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (real) {
      auto [end, ec] = std::from_chars(first, last, number.real);
      if (end != last) return Fail("unreadable number"), false;
      if (ec == std::errc::result_out_of_range) {
        // Too small to tell from zero is zero; too large is not a position on any course.
        const std::string_view digits(first, static_cast<size_t>(last - first));
        if (digits.find("e-") == std::string_view::npos && digits.find("E-") == std::string_view::npos)
          return Fail("number out of range"), false;
        number.real = 0.0;
      } else if (ec != std::errc()) {
        return Fail("unreadable number"), false;
      }
      number.isInteger = false;
    } else {
      auto [end, ec] = std::from_chars(first, last, number.integer);
      if (ec != std::errc() || end != last) return Fail("integer out of range"), false;
      number.isInteger = true;
    }
    return true;
  }

  bool ReadFloat(float& out) {
    Number n;
    if (!ReadNumber(n)) return false;
    const double value = n.isInteger ? static_cast<double>(n.integer) : n.real;
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
      return Fail("number out of range for a float"), false;
    out = static_cast<float>(value);
    return true;
  }

  bool ReadInt(int& out) {
    Number n;
    if (!ReadNumber(n)) return false;
    if (n.isInteger) {
      if (n.integer < std::numeric_limits<int>::min() || n.integer > std::numeric_limits<int>::max())
        return Fail("integer out of range"), false;
      out = static_cast<int>(n.integer);
      return true;
    }
    if (rules_.completeSamples) return Fail("expected an integer"), false;
    if (!std::isfinite(n.real) || n.real < std::numeric_limits<int>::min() ||
        n.real > std::numeric_limits<int>::max())
      return Fail("integer out of range"), false;
    out = static_cast<int>(n.real);
    return true;
  }

  template <typename OnMember>
  bool ReadObject(OnMember&& onMember) {
    SkipSpace();
    if (!Consume('{')) return Fail("expected '{'"), false;
    SkipSpace();
    if (Consume('}')) return true;
    std::string scratch;
    std::string_view name;
    while (true) {
      if (!ReadString(scratch, name)) return false;
      SkipSpace();
      if (!Consume(':')) return Fail("expected ':'"), false;
      if (!onMember(name)) return false;
      SkipSpace();
      if (Consume(',')) continue;
      if (Consume('}')) return true;
      return Fail("expected ',' or '}'"), false;
    }
  }

  bool ReadSample(ReplayData& sample) {
    enum : unsigned { kTime = 1, kFrame = 2, kAngle = 4, kStatus = 8, kX = 16, kY = 32, kZ = 64, kAll = 127 };
    unsigned seen = 0;
    auto member = [&seen](unsigned bit, bool read) {
      seen |= bit;
      return read;
    };
    const bool read = ReadObject([&](std::string_view name) {
      if (name == "time") return member(kTime, ReadFloat(sample.time));
      if (name == "frame") return member(kFrame, ReadInt(sample.frame));
      if (name == "angleY") return member(kAngle, ReadFloat(sample.angleY));
      if (name == "status") return member(kStatus, ReadInt(sample.status));
      if (name == "pos") {
        return ReadObject([&](std::string_view axis) {
          if (axis == "x") return member(kX, ReadFloat(sample.pos.x));
          if (axis == "y") return member(kY, ReadFloat(sample.pos.y));
          if (axis == "z") return member(kZ, ReadFloat(sample.pos.z));
          return SkipValue(1);
        });
      }
      return SkipValue(1);
    });
    if (!read) return false;
    if (rules_.completeSamples && seen != kAll) return Fail("sample without all of its members"), false;
    return true;
  }

  bool SkipLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return Fail("unexpected value"), false;
    pos_ += word.size();
    return true;
  }

  bool SkipValue(int depth) {
    if (depth > kMaxDepth) return Fail("values nested too deep"), false;
    SkipSpace();
    if (pos_ >= text_.size()) return Fail("unexpected end of text"), false;
    const char c = text_[pos_];
    if (c == '{') return ReadObject([&](std::string_view) { return SkipValue(depth + 1); });
    if (c == '[') {
      ++pos_;
      SkipSpace();
      if (Consume(']')) return true;
      while (true) {
        if (!SkipValue(depth + 1)) return false;
        SkipSpace();
        if (Consume(',')) continue;
        if (Consume(']')) return true;
        return Fail("expected ',' or ']'"), false;
      }
    }
    if (c == '"') {
      std::string ignored;
      std::string_view text;
      return ReadString(ignored, text);
    }
    if (c == 't') return SkipLiteral("true");
    if (c == 'f') return SkipLiteral("false");
    if (c == 'n') return SkipLiteral("null");
    Number ignored;
    return ReadNumber(ignored);
  }

  std::string_view text_;
  ReplayReadRules rules_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<ReplayData>> ReplayJson::Read(std::string_view text, std::string* error) {
  return Read(text, error, ReplayReadRules{});
}

std::optional<std::vector<ReplayData>> ReplayJson::Read(std::string_view text, std::string* error,
                                                        const ReplayReadRules& rules) {
  Reader reader(text, rules);
  auto samples = reader.ReadAll();
  if (!samples && error != nullptr) *error = reader.error;
  return samples;
}

}  // namespace game
