#include "game/looks/PaintedPictures.h"

#include <map>

#include "engine/core/Resources.h"

namespace game {

namespace {
std::map<std::string, PaintedPictures::Painter>& Painters() {
  static std::map<std::string, PaintedPictures::Painter> painters;
  return painters;
}
}  // namespace

void PaintedPictures::Add(std::string prefix, Painter painter) {
  Painters()[engine::Resources::NormalizeKey(prefix)] = std::move(painter);
}

std::optional<engine::PixelImage> PaintedPictures::Paint(std::string_view path) {
  const std::string key = engine::Resources::NormalizeKey(path);
  const Painter* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [prefix, painter] : Painters()) {
    const bool folder = !prefix.empty() && prefix.back() == '/';
    const bool matches = folder ? key.rfind(prefix, 0) == 0 : key == prefix;
    if (matches && prefix.size() >= bestLength) {
      best = &painter;
      bestLength = prefix.size();
    }
  }
  if (best == nullptr || !*best) return std::nullopt;
  return (*best)(key);
}

}  // namespace game
