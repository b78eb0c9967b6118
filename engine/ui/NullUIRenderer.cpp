#include "engine/ui/NullUIRenderer.h"

#include <algorithm>

namespace engine {

namespace {
UIRenderer* g_current = nullptr;
std::uint64_t g_generation = 1;
}  // namespace

UIRenderer* UIRenderer::Current() { return g_current; }
void UIRenderer::SetCurrent(UIRenderer* renderer) {
  if (renderer == g_current) return;
  g_current = renderer;
  ++g_generation;
}
std::uint64_t UIRenderer::Generation() { return g_generation; }

std::uint32_t NullUIRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  t.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  std::uint32_t id = next_++;
  textures_.emplace(id, std::move(t));
  ++created_;
  return id;
}

void NullUIRenderer::DestroyTexture(std::uint32_t id) { textures_.erase(id); }

const NullUIRenderer::Texture* NullUIRenderer::Find(std::uint32_t id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
