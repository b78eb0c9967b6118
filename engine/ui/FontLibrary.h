#pragma once

#include <string>

struct _TTF_Font;

namespace engine {

// The game's one typeface, found through fontconfig: a CJK family, so English and Japanese come from the
// same font and no glyph is ever a missing-glyph box. Each weight is opened once and switched between
// pixel sizes and outline widths on demand: a CJK face costs several megabytes inside FreeType, and the
// glyph atlas keeps every glyph it ever drew, so the font is only asked for glyphs the atlas lacks.
class FontLibrary {
 public:
  static constexpr const char* kFamily = "Noto Sans CJK JP";

  // The weight's font set to this size and outline; valid until the next Get of the same weight changes
  // them. Main thread only. Null only when no usable font file exists on the machine (reported once).
  static _TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
  // Path of the file behind the regular or bold face ("" when none was found).
  static std::string FilePath(bool bold);
};

}  // namespace engine
