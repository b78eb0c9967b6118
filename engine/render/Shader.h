#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A fragment shader registered under a name ("Hidden/RadialBlur"), for full-screen effects and for 2D
// overlay quads drawn through a material (the iris wipe). The source is the body of a GLSL ES 3 / GLSL 3.3
// fragment shader without the #version line; the backend puts this in front of it:
//
//   in vec2 vUv;                  // effects: 0..1 across the screen, (0,0) bottom left; overlays: the quad's
//   uv in vec4 vColor;               // the quad's colour (white for effects) uniform sampler2D _MainTex; //
//   effects: the camera's finished image; overlays: the quad's texture uniform vec4 _ScreenParams;   //
//   width, height, 1/width, 1/height in pixels out vec4 fragColor;
//
// Material properties become uniforms of the same name (float or vec4), so "_Radius" is `uniform float
// _Radius;` declared by the shader itself. gl_FragCoord is in window pixels, origin bottom left, which is
// the convention of screen points everywhere in the engine.
class Shader {
 public:
  enum class Kind { ScreenEffect, Overlay };

  // Registers (or replaces) the shader under `name`; the name is matched exactly, as materials ask for it.
  static std::shared_ptr<Shader> Register(std::string name, Kind kind, std::string fragmentSource);
  // Null when nothing is registered under the name.
  static std::shared_ptr<Shader> Find(std::string_view name);

  Shader(std::string name, Kind kind, std::string fragmentSource);
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  const std::string& fragmentSource() const { return fragmentSource_; }
  // Distinct for every registration, so a replaced source is compiled again.
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  Kind kind_;
  std::string fragmentSource_;
  std::uint64_t id_;
};

}  // namespace engine
