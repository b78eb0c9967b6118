/*
 * Splits a URL-encoded form body into name and value pairs, kept in arrival order, and reads typed
 * values back out of them. Escapes are decoded once, during parsing, so the reads see plain text.
 * The integer, track id and name reads all go through Text, which is where a missing or repeated
 * field is refused. A repeated field that no read asks for therefore goes unnoticed.
 */
#include "backend/Form.h"

#include <algorithm>

#include "backend/RequestError.h"
#include "backend/TextRules.h"

namespace backend {

Form::Form(std::vector<std::pair<std::string, std::string>> fields) : fields_(std::move(fields)) {}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%') {
      // Both digits must lie inside the text: "%4a" gives 4 * 16 + 10 = 74, while "%4" at the end
      // leaves high at -1. That also keeps low at -1, so the one test below catches a cut-off
      // escape and a bad digit alike.
      const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
      const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
      if (low < 0) throw RequestError(ErrorCode::kBadRequest, 400, "broken %-escape in the form");
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

Form Form::ParseUrlEncoded(std::string_view body) {
  Form form;
  while (!body.empty()) {
    // Without a further '&', find returns npos and min turns it into the rest of the body.
    const size_t end = std::min(body.find('&'), body.size());
    const std::string_view pair = body.substr(0, end);
    body.remove_prefix(end == body.size() ? end : end + 1);
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an escaped %26 or %3D stays part of the data. Only the
    // first '=' separates: "a=b=c" gives "a" and "b=c", and "a" alone gives an empty value.
    const size_t equals = std::min(pair.find('='), pair.size());
    form.Add(Decode(pair.substr(0, equals)),
             equals == pair.size() ? std::string() : Decode(pair.substr(equals + 1)));
  }
  return form;
}

void Form::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

bool Form::Has(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field.first == name) return true;
  }
  return false;
}

// The reference points into fields_, so a later Add may invalidate it.
const std::string& Form::Text(std::string_view name) const {
  const std::string* found = nullptr;
  for (const auto& field : fields_) {
    if (field.first != name) continue;
    // Two values for one field would leave it to chance which one counts; refuse instead.
    if (found) throw RequestError::BadField(std::string(name), "given more than once");
    found = &field.second;
  }
  if (!found) throw RequestError::BadField(std::string(name), "missing");
  return *found;
}

int64_t Form::Integer(std::string_view name, int64_t min, int64_t max) const {
  const auto value = ParseDecimal(Text(name));
  if (!value) throw RequestError::BadField(std::string(name), "not a decimal integer");
  // Both bounds are inclusive.
  if (*value < min || *value > max) {
    throw RequestError::BadField(std::string(name),
                                 "out of range " + std::to_string(min) + ".." + std::to_string(max));
  }
  return *value;
}

std::string Form::TrackId(std::string_view name) const {
  const std::string& text = Text(name);
  if (!IsTrackId(text)) throw RequestError::BadField(std::string(name), "not a four-digit track id");
  return text;
}

std::string Form::Name(std::string_view name) const {
  std::string text = OptionalName(name);
  if (IsBlank(text)) throw RequestError::BadField(std::string(name), "empty");
  return text;
}

std::string Form::OptionalName(std::string_view name) const {
  const std::string& text = Text(name);
  const auto length = CountPrintableCodePoints(text);
  // This tests for an absent count, not for zero.
  if (!length) throw RequestError::BadField(std::string(name), "not printable UTF-8 text");
  if (*length > kMaxNameLength) {
    throw RequestError::BadField(std::string(name), "longer than " + std::to_string(kMaxNameLength));
  }
  return text;
}

}  // namespace backend
