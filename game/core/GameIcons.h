#pragma once

#include <string_view>

#include "engine/ui/Sprite.h"

namespace game {

// The game's icon set, drawn by code from soft-edged shapes: back, close, settings, trophy, share,
// coins, play, pause, retry, home, star, check, info. White on transparent, tinted by the image colour.
// Layouts use them as sprites named "icon:back" etc.; an unknown name gives null (a plain rectangle).
class GameIcons {
 public:
  static engine::SpritePtr Get(std::string_view name);
  static void Register();
};

}  // namespace game
