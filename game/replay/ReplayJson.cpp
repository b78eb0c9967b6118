#include "game/replay/ReplayJson.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

void ReplayJson::AppendFloat(std::string& out, float value) {
  const double widened = value;
  // A non-finite number has no JSON spelling; a run never holds one on purpose, and writing it would
  // make the whole replay unreadable, so it goes out as 0.
  if (!std::isfinite(widened)) {
    out += "0.0";
    return;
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
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<std::vector<ReplayData>> ReadAll() {
    std::vector<ReplayData> samples;
    SkipSpace();
    if (!Consume('[')) return Fail("a replay starts with '['");
    SkipSpace();
    if (Consume(']')) return Finish(std::move(samples));
    while (true) {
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

  // isInteger tells which of the two values holds the result. It follows the spelling, not the
  // value: 3 is an integer, 3.0 and 3e0 are not.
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
    // The first reason wins, with the offset at that moment. Returning nullopt_t lets ReadAll
    // return the call directly, while bool methods add ", false" after it.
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

  bool ReadString(std::string& out) {
    SkipSpace();
    if (!Consume('"')) return Fail("expected a member name"), false;
    out.clear();
    // Member names are short and plain: take them in one piece when no escape comes first.
    for (size_t end = pos_; end < text_.size(); ++end) {
      const char c = text_[end];
      if (c == '"') {
        out.assign(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return true;
      }
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20) break;
    }
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string"), false;
      if (c == '\\') {
        if (pos_ >= text_.size()) break;
        char e = text_[pos_++];
        switch (e) {
          case '"': case '\\': case '/': out += e; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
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
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == digits) return Fail("expected a number"), false;
    bool real = false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      real = true;
      ++pos_;
      const size_t fraction = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ == fraction) return Fail("expected digits after '.'"), false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      real = true;
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      const size_t exponent = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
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
    // Tested before the cast, because converting a double outside float's range is undefined.
    // Whole-number spelling is accepted, so 90 reads like 90.0.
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
    std::string name;
    while (true) {
      if (!ReadString(name)) return false;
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
    return ReadObject([&](const std::string& name) {
      if (name == "time") return ReadFloat(sample.time);
      if (name == "frame") return ReadInt(sample.frame);
      if (name == "angleY") return ReadFloat(sample.angleY);
      if (name == "status") return ReadInt(sample.status);
      if (name == "pos") {
        return ReadObject([&](const std::string& axis) {
          if (axis == "x") return ReadFloat(sample.pos.x);
          if (axis == "y") return ReadFloat(sample.pos.y);
          if (axis == "z") return ReadFloat(sample.pos.z);
          return SkipValue(1);
        });
      }
      return SkipValue(1);
    });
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
    if (c == '{') return ReadObject([&](const std::string&) { return SkipValue(depth + 1); });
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
      return ReadString(ignored);
    }
    if (c == 't') return SkipLiteral("true");
    if (c == 'f') return SkipLiteral("false");
    if (c == 'n') return SkipLiteral("null");
    Number ignored;
    return ReadNumber(ignored);
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<ReplayData>> ReplayJson::Read(std::string_view text, std::string* error) {
  Reader reader(text);
  auto samples = reader.ReadAll();
  if (!samples && error != nullptr) *error = reader.error;
  return samples;
}

}  // namespace game
