/*
 * Drives the boost blur: Set picks the object to follow and holds back the material updates,
 * SetTension releases them and switches the effect on or off, and UpdateMaterial passes the
 * current values to the shader.
 */
#include "game/looks/RadialBlur.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

// Sixteen taps towards the centre, weighted towards the pixel itself; the smear grows with the distance
// from the centre, so the mower ahead stays sharp and the edges streak past.
constexpr const char* kRadialBlurSource = R"(
uniform vec4 _Center;
uniform float _Radius;
uniform float _Tension;
void main() {
  vec2 toCenter = _Center.xy - gl_FragCoord.xy;
  float distance01 = length(toCenter) * _ScreenParams.w;
  float strength = _Tension * 10.0 * smoothstep(_Radius * 0.25, _Radius * 1.5, distance01);
  vec2 stepUv = toCenter * _ScreenParams.zw * strength / 16.0;
  vec4 sum = vec4(0.0);
  float weight = 0.0;
  for (int i = 0; i < 16; ++i) {
    float w = 1.0 - float(i) / 18.0;
    sum += texture(_MainTex, vUv + stepUv * float(i)) * w;
    weight += w;
  }
  fragColor = sum / weight;
}
)";

}  // namespace

void RadialBlur::RegisterShader() {
  if (!engine::Shader::Find(kShaderName))
    engine::Shader::Register(kShaderName, engine::Shader::Kind::ScreenEffect, kRadialBlurSource);
}

void RadialBlur::Awake() {
  // Registered before the base class's Awake, so that a lookup by ShaderName from there on can
  // find it.
  RegisterShader();
  CustomImageEffect::Awake();
}

void RadialBlur::Set(engine::GameObject* t, float o) {
  tension = 0.0f;
  target = t;
  offset = o;
  ready = false;
}

void RadialBlur::SetTension(float t) {
  tension = t;
  setEnabled(tension > 0.0f);
  ready = true;
}

void RadialBlur::UpdateMaterial() {
  if (!material || !ready) return;
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* t = target.get();
  // Without a camera or target the last centre stays in use.
  if (camera != nullptr && t != nullptr) {
    const glm::vec3 ahead = t->transform().position() + t->transform().forward() * offset;
    const glm::vec3 screen = camera->WorldToScreenPoint(ahead);
    // Kept in screen coordinates, because the shader subtracts gl_FragCoord from it.
    center = glm::vec2(screen);
  }
  material->SetVector("_Center", glm::vec4(center.x, center.y, 0.0f, 0.0f));
  // With 0.35 the smear starts at a scaled distance of 0.0875 and is at full strength from 0.525.
  material->SetFloat("_Radius", radius);
  material->SetFloat("_Tension", tension);
}

}  // namespace game
