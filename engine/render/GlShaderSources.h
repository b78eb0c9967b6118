#pragma once

#include <string>

namespace engine {

// The engine's own shaders. They are written in the common subset of GLSL 3.30 and GLSL ES 3.00: only the
// prelude (version line, default precision) differs between the desktop and a phone.
struct GlShaderSources {
  static std::string Prelude();
  // The vertex half of the lit shader, for plain or for instanced draws.
  static std::string LitVertex(bool instanced);
  static const char* LitFragment();
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* FullScreenVertex();
  static const char* OverlayVertex();
  static const char* OverlayFragment();
  // An untextured overlay quad: just its colour (what OverlayFragment gives with the white texture).
  static const char* OverlayColorFragment();
  // Put in front of a registered effect or overlay shader's body.
  static const char* CustomFragmentHeader();
};

}  // namespace engine
