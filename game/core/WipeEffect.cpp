/*
 * Draws a black cover with a circular hole around a target. The constructor prepares the shader
 * and material, and Init stores the camera and target. UpdateMaterial must follow a change of
 * radius or target position, since Populate only attaches the material to the quad.
 */
#include "game/core/WipeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

namespace game {

// With a radius of 100, the cover is 0 up to 99 pixels from the centre, 0.5 at 100 and 1 from 101.
const char* WipeEffect::ShaderSource() {
  // Black outside the circle with a two-pixel soft rim, so the closing edge does not shimmer.
  return R"(uniform float _CenterX;
uniform float _CenterY;
uniform float _Radius;
void main() {
  float d = distance(gl_FragCoord.xy, vec2(_CenterX, _CenterY));
  float cover = smoothstep(_Radius - 1.0, _Radius + 1.0, d);
  fragColor = vec4(0.0, 0.0, 0.0, cover * vColor.a);
}
)";
}

void WipeEffect::RegisterShader() {
  if (!engine::Shader::Find(kShaderName))
    engine::Shader::Register(kShaderName, engine::Shader::Kind::Overlay, ShaderSource());
}

WipeEffect::WipeEffect() {
  raycastTarget = false;
  color = {0, 0, 0, 1};
  RegisterShader();
  wipeMaterial = engine::Material::FromShader(kShaderName);
}

void WipeEffect::Init(engine::Camera* cam, engine::GameObject* t, float raidus) {
  wipeCamera = cam;
  target = t;
  radius = raidus;
  if (wipeMaterial) wipeMaterial->SetFloat("_Radius", raidus);
}

void WipeEffect::UpdateMaterial() {
  if (wipeCamera == nullptr || !engine::IsAlive(wipeCamera) || !wipeMaterial) return;
  // Without a target the circle centres on the world origin.
  glm::vec3 world = target ? target->transform().position() : glm::vec3(0);
  glm::vec3 screen = wipeCamera->WorldToScreenPoint(world);
  wipeMaterial->SetFloat("_CenterX", screen.x);
  wipeMaterial->SetFloat("_CenterY", screen.y);
  // The shader works in pixels: a radius of 0.5 on a screen 1080 high gives 540.
  wipeMaterial->SetFloat("_Radius", static_cast<float>(engine::Screen::height()) * radius);
}

void WipeEffect::Populate(engine::UIDrawList& list, const engine::UIDrawContext& context) {
  size_t before = list.quads.size();
  AddQuad(list, context, context.rect, color, 0);
  // AddQuad may add nothing; back() would then be another graphic's quad, or invalid on an empty
  // list.
  if (list.quads.size() > before) list.quads.back().material = wipeMaterial.get();
}

}  // namespace game
