/*
 * Registers lights in a shared list while they are enabled and derives their direction from the
 * transform's forward, normalized to length 1.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {
LiveList<Light>& LiveLights() {
  static LiveList<Light> list;
  return list;
}
}  // namespace

glm::vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

const std::vector<Light*>& Light::allLights() {
  return LiveLights().items();
}

void Light::OnEnable() {
  LiveLights().Add(this, liveSlot_);
}
void Light::OnDisable() {
  LiveLights().Remove(this, liveSlot_);
}

}  // namespace engine
