#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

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
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) face.path = reinterpret_cast<char*>(file);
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
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;

  // Closed at exit so leak checkers see a clean run.
  ~Library() {
    for (auto& [key, font] : fonts)
      if (font != nullptr) TTF_CloseFont(font);
    if (initialised) {
      TTF_Quit();
      FcFini();
    }
  }

  void Init() {
    if (initialised) return;
    initialised = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) Debug::Error(fmt::format("text: TTF_Init failed: {}", TTF_GetError()));
    faces[0] = FindFace(false);
    faces[1] = FindFace(true);
    if (faces[1].path.empty()) faces[1] = faces[0];
    if (faces[0].path.empty()) Debug::Error(fmt::format("text: no font for \"{}\" found", FontLibrary::kFamily));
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
  auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = lib.fonts.find(key); it != lib.fonts.end()) return it->second;
  const Face& face = lib.faces[bold ? 1 : 0];
  TTF_Font* font = nullptr;
  if (!face.path.empty()) font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  if (font != nullptr) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  lib.fonts.emplace(key, font);
  return font;
}

std::string FontLibrary::FilePath(bool bold) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  lib.Init();
  return lib.faces[bold ? 1 : 0].path;
}

}  // namespace engine
