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
