#include "game/data/JsonAsset.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Resources.h"

namespace game {

std::string JsonAsset::LoadText(std::string_view assetPath) {
  std::optional<std::string> text = engine::Resources::LoadText(assetPath);
  if (!text) {
    throw DataError(std::string(assetPath), fmt::format("missing or unreadable (looked under {})",
                                                        engine::Resources::Root().string()));
  }
  return *std::move(text);
}

std::string JsonAsset::FileOf(std::string_view assetPath) {
  std::optional<std::filesystem::path> file = engine::Resources::Resolve(assetPath);
  return file ? file->string() : std::string();
}

nlohmann::json JsonAsset::Parse(std::string_view assetPath, std::string_view text) {
  return Guard(assetPath, text, [&] { return nlohmann::json::parse(text); });
}

std::string JsonAsset::Describe(const nlohmann::json::exception& e) {
  std::string_view what = e.what();
  if (what.substr(0, 1) == "[") {
    std::size_t close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

namespace {

// A walk over JSON text that has already parsed, so it only needs to tell values apart.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  std::size_t pos() const { return pos_; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipSpace() {
    while (!AtEnd() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Reads a string at the cursor and returns its raw content (escapes left as written).
  std::string_view String() {
    const std::size_t start = ++pos_;  // past the opening quote
    while (!AtEnd() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    const std::string_view content = text_.substr(start, std::min(pos_, text_.size()) - start);
    ++pos_;
    return content;
  }

  // Skips the value at the cursor, however deeply it nests, without recursion.
  void SkipValue() {
    SkipSpace();
    if (Peek() == '"') {
      String();
      return;
    }
    if (Peek() != '{' && Peek() != '[') {
      while (!AtEnd() && Peek() != ',' && Peek() != '}' && Peek() != ']' && Peek() != ' ' && Peek() != '\n' &&
             Peek() != '\r' && Peek() != '\t')
        ++pos_;
      return;
    }
    std::size_t depth = 0;
    do {
      const char c = Peek();
      if (c == '"') {
        String();
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++pos_;
    } while (depth > 0 && !AtEnd());
  }

  // Moves into the container at the cursor to the member or element `step` names; false when the
  // value is not such a container or has no such entry (the cursor then stays on the container).
  bool Enter(const DataFormatError::Step& step) {
    SkipSpace();
    const std::size_t container = pos_;
    if (const auto* key = std::get_if<std::string>(&step)) {
      if (Peek() != '{') return false;
      ++pos_;
      while (true) {
        SkipSpace();
        if (Peek() != '"') break;
        const std::string_view name = String();
        SkipSpace();
        if (Peek() != ':') break;
        ++pos_;
        SkipSpace();
        if (name == *key) return true;
        SkipValue();
        SkipSpace();
        if (Peek() != ',') break;
        ++pos_;
      }
    } else {
      const std::size_t index = std::get<std::size_t>(step);
      if (Peek() != '[') return false;
      ++pos_;
      for (std::size_t i = 0;; ++i) {
        SkipSpace();
        if (Peek() == ']' || AtEnd()) break;
        if (i == index) return true;
        SkipValue();
        SkipSpace();
        if (Peek() != ',') break;
        ++pos_;
      }
    }
    pos_ = container;
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::size_t LineAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

std::size_t JsonAsset::LineOf(std::string_view text, const std::vector<DataFormatError::Step>& path) {
  // A byte-order mark is no part of the document, but it still sits on the first line.
  const std::size_t bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  JsonCursor cursor(text.substr(bom));
  cursor.SkipSpace();
  for (const auto& step : path) {
    if (!cursor.Enter(step)) break;
  }
  cursor.SkipSpace();
  return LineAt(text, bom + cursor.pos());
}

std::size_t JsonAsset::LineAtByte(std::string_view text, std::size_t byte) {
  return LineAt(text, byte > 0 ? byte - 1 : 0);
}

std::string JsonAsset::SyntaxErrorText(std::string_view text, std::size_t byte, std::string_view what) {
  // The library counts bytes from 1 and points just past the offending character.
  std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::string_view before = text.substr(0, offset);
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  std::size_t lineStart = before.rfind('\n');
  std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  std::string_view detail = what;
  if (std::size_t at = detail.find("syntax error"); at != std::string_view::npos) detail.remove_prefix(at);
  return fmt::format("JSON syntax error at byte {} (line {}, column {}): {}", byte, line, column, detail);
}

}  // namespace game
