#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {

namespace {

struct Face {
  std::string path;
  int index = 0;
};

Face FindFace(bool bold) {
  Face face;
  if (!FcInit()) return face;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FontLibrary::kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      face.path = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return face;
}

struct Library {
  std::mutex mutex;
  bool initialised = false;
  Face faces[2];
  struct Open {
    TTF_Font* font = nullptr;
    bool tried = false;
    int pixelSize = 0;
    int outline = 0;
  };
  Open open[2];

  // Closed at exit so leak checkers see a clean run.
  ~Library() {
    // Fonts must close while SDL_ttf is still up, hence before TTF_Quit.
    for (Open& o : open)
      if (o.font != nullptr) TTF_CloseFont(o.font);
    if (initialised) {
      TTF_Quit();
      FcFini();
    }
  }

  void Init() {
    if (initialised) return;
    initialised = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
      Debug::Error(fmt::format("text: TTF_Init failed: {}", TTF_GetError()));
    faces[0] = FindFace(false);
    faces[1] = FindFace(true);
    if (faces[1].path.empty()) faces[1] = faces[0];
    if (faces[0].path.empty())
      Debug::Error(fmt::format("text: no font for \"{}\" found", FontLibrary::kFamily));
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

}  // namespace

_TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  lib.Init();
  if (pixelSize < 1) pixelSize = 1;
  outline = std::max(0, outline);
  Library::Open& o = lib.open[bold ? 1 : 0];
  if (!o.tried) {
    // Set before opening, so a failed weight returns null from then on without retrying or logging
    // again.
    o.tried = true;
    const Face& face = lib.faces[bold ? 1 : 0];
    if (!face.path.empty()) o.font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (o.font == nullptr) {
      if (!face.path.empty())
        Debug::Error(fmt::format("text: cannot open {}: {}", face.path, TTF_GetError()));
      return nullptr;
    }
    TTF_SetFontHinting(o.font, TTF_HINTING_LIGHT);
    o.pixelSize = pixelSize;
  }
  if (o.font == nullptr) return nullptr;
  if (o.pixelSize != pixelSize) {
    TTF_SetFontSize(o.font, pixelSize);
    o.pixelSize = pixelSize;
  }
  // A fresh font has outline 0, like the record, so a first request for outline 2 is applied here.
  if (o.outline != outline) {
    TTF_SetFontOutline(o.font, outline);
    o.outline = outline;
  }
  return o.font;
}

std::string FontLibrary::FilePath(bool bold) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  lib.Init();
  return lib.faces[bold ? 1 : 0].path;
}

}  // namespace engine
