#pragma once

namespace game {

// Makes the title known to the game: the title scene's maker, the title and name entry views, the
// title's pictures, and the screens the first start opens by name (the language choice and the tips).
// Safe to call more than once.
void RegisterTitleScreens();
// The painters of the title's pictures (TitlePictures).
void RegisterTitlePictures();

// The pictures the title shows, painted in code.
struct TitlePicturePaths {
  // The meadow under a summer sky, behind the title and the race result.
  static constexpr const char* BACKGROUND = "Image/bg_001";
  // The mower racing past the flag, on a transparent ground.
  static constexpr const char* ARTWORK = "Image/title_art";
};

}  // namespace game
