/*
 * Tracks enabled renderers in one shared list; liveSlot_ remembers each one's position, so
 * disabling swaps in the last entry instead of searching.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {
LiveList<MeshRenderer>& LiveRenderers() {
  static LiveList<MeshRenderer> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
  return LiveRenderers().items();
}

void MeshRenderer::OnEnable() {
  LiveRenderers().Add(this, liveSlot_);
}
void MeshRenderer::OnDisable() {
  LiveRenderers().Remove(this, liveSlot_);
}

}  // namespace engine
