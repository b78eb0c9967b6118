/*
 * Counts what each frame contains and remembers texture sizes by id, while pixel data is ignored.
 * Creation records a size, and later updates are checked against it.
 */
#include "engine/render/NullBackend.h"

namespace engine {

void NullBackend::Render(const FrameDrawList& frame) {
  ++counters_.frames;
  counters_.cameraPasses += static_cast<int>(frame.cameras.size());
  counters_.drawItems += static_cast<int>(frame.items.size());
  counters_.effectPasses += static_cast<int>(frame.effects.size());
  counters_.overlayQuads += static_cast<int>(frame.overlay.size());
  // Nothing was uploaded for these, but the lists must not grow for a whole headless session.
  released_.clear();
  Mesh::TakeReleased(released_);
  InstancedMeshRenderer::TakeReleased(released_);
}

TextureId NullBackend::CreateTexture(int width, int height, const std::uint8_t*, TextureFilter) {
  if (width <= 0 || height <= 0) return 0;
  // Ids start at 1, which leaves 0 free to mean "no texture".
  const TextureId id = nextTexture_++;
  textures_[id] = {width, height};
  return id;
}

bool NullBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t*) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return false;
  // The rectangle may end exactly on the far edge: in a texture 64 wide, x 32 with width 32 passes
  // and x 33 fails.
  return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= it->second.x &&
         y + height <= it->second.y;
}

glm::ivec2 NullBackend::textureSize(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? glm::ivec2(0) : it->second;
}

}  // namespace engine
