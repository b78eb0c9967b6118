/*
 * Blends the camera's image towards a colour. Instances share one shader but each creates its own
 * material, so their colours and amounts stay independent.
 */
#include "engine/render/TintEffect.h"

namespace engine {
namespace {
constexpr const char* kTintSource = R"(
uniform vec4 _Color;
uniform float _Amount;
void main() {
  vec4 image = texture(_MainTex, vUv);
  fragColor = vec4(mix(image.rgb, _Color.rgb, clamp(_Amount, 0.0, 1.0)), image.a);
}
)";

std::shared_ptr<Shader> TintShader() {
  static const std::shared_ptr<Shader> shader = [] {
    // A shader already registered under this name is used as it is, not replaced.
    if (auto existing = Shader::Find(TintEffect::kShaderName)) return existing;
    return Shader::Register(TintEffect::kShaderName, Shader::Kind::ScreenEffect, kTintSource);
  }();
  return shader;
}
}  // namespace

TintEffect::TintEffect() : material_(std::make_shared<Material>(TintShader())) {}

void TintEffect::OnRenderImage() {
  material_->SetColor("_Color", color);
  material_->SetFloat("_Amount", amount);
}

}  // namespace engine
