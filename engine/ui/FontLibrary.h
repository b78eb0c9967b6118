#pragma once

#include <string>

struct _TTF_Font;

namespace engine {

// The game's one typeface, found through fontconfig: a CJK family, so English and Japanese come from the
// same font and no glyph is ever a missing-glyph box. Fonts are opened per pixel size, weight and
// outline width and kept for the whole run.
class FontLibrary {
 public:
  static constexpr const char* kFamily = "Noto Sans CJK JP";

  // Null only when no usable font file exists on the machine (reported once on stderr).
  static _TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
  // Path of the file behind the regular or bold face ("" when none was found).
  static std::string FilePath(bool bold);
};

}  // namespace engine
