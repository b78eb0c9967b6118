#include "game/looks/PaintedPictures.h"

#include <future>
#include <map>
#include <system_error>

#include "engine/core/Resources.h"

namespace game {

namespace {
std::map<std::string, PaintedPictures::Painter>& Painters() {
  static std::map<std::string, PaintedPictures::Painter> painters;
  return painters;
}

// Pictures being painted ahead, by normalised path. Only the main thread touches the map.
std::map<std::string, std::future<std::optional<engine::PixelImage>>>& Ahead() {
  static std::map<std::string, std::future<std::optional<engine::PixelImage>>> ahead;
  return ahead;
}

const PaintedPictures::Painter* PainterFor(const std::string& key) {
  const PaintedPictures::Painter* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [prefix, painter] : Painters()) {
    const bool folder = !prefix.empty() && prefix.back() == '/';
    const bool matches = folder ? key.rfind(prefix, 0) == 0 : key == prefix;
    if (matches && prefix.size() >= bestLength) {
      best = &painter;
      bestLength = prefix.size();
    }
  }
  return best != nullptr && *best ? best : nullptr;
}
}  // namespace

void PaintedPictures::Add(std::string prefix, Painter painter) {
  Painters()[engine::Resources::NormalizeKey(prefix)] = std::move(painter);
}

std::optional<engine::PixelImage> PaintedPictures::Paint(std::string_view path) {
  const std::string key = engine::Resources::NormalizeKey(path);
  if (auto it = Ahead().find(key); it != Ahead().end()) {
    auto painting = std::move(it->second);
    Ahead().erase(it);
    return painting.get();
  }
  const Painter* painter = PainterFor(key);
  if (painter == nullptr) return std::nullopt;
  return (*painter)(key);
}

void PaintedPictures::PaintAhead(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const std::string key = engine::Resources::NormalizeKey(path);
    const Painter* painter = PainterFor(key);
    if (painter == nullptr || Ahead().count(key) != 0) continue;
    try {
      Ahead()[key] = std::async(std::launch::async, [paint = *painter, key] { return paint(key); });
    } catch (const std::system_error&) {
      Ahead().erase(key);  // no thread to be had: the picture is painted when it is asked for
    }
  }
}

void PaintedPictures::DropPaintedAhead() {
  Ahead().clear();
}

}  // namespace game
