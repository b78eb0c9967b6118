/*
 * Makes the pass's material on waking unless one is set, then refreshes it.
 */
#include "game/looks/CustomImageEffect.h"

namespace game {

void CustomImageEffect::Awake() {
  if (!material) material = engine::Material::FromShader(ShaderName());
}

void CustomImageEffect::OnRenderImage() {
  if (material) UpdateMaterial();
}

}  // namespace game
