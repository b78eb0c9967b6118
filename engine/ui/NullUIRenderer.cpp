#include "engine/ui/NullUIRenderer.h"

#include <algorithm>

namespace engine {

namespace {
UIRenderer* g_current = nullptr;
// Goes up only when the current renderer really changes, so code can compare a remembered number
// to notice a switch.
std::uint64_t g_generation = 1;
}  // namespace

UIRenderer* UIRenderer::Current() {
  return g_current;
}
void UIRenderer::SetCurrent(UIRenderer* renderer) {
  if (renderer == g_current) return;
  g_current = renderer;
  ++g_generation;
}
std::uint64_t UIRenderer::Generation() {
  return g_generation;
}

std::uint32_t NullUIRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  // Widening to size_t first keeps the product from overflowing int; a 2 by 3 image copies 24
  // bytes.
  t.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  std::uint32_t id = next_++;
  textures_.emplace(id, std::move(t));
  ++created_;
  return id;
}

std::uint32_t NullUIRenderer::CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) rgba[i * 4 + 3] = coverage[i];
  std::uint32_t id = CreateTexture(width, height, rgba.data());
  textures_[id].coverage = true;
  return id;
}

void NullUIRenderer::DestroyTexture(std::uint32_t id) {
  textures_.erase(id);
}

bool NullUIRenderer::UpdateTexture(std::uint32_t id, int x, int y, int width, int height,
                                   const std::uint8_t* rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return false;
  Texture& t = it->second;
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > t.width || y + height > t.height) return false;
  for (int row = 0; row < height; ++row) {
    auto* out = &t.rgba[(static_cast<size_t>(y + row) * t.width + x) * 4];
    if (t.coverage) {
      for (int i = 0; i < width; ++i) out[i * 4 + 3] = rgba[static_cast<size_t>(row) * width + i];
    } else {
      std::copy_n(rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4, out);
    }
  }
  ++updated_;
  return true;
}

// The pointer stays valid until that texture is destroyed, even as others are added.
const NullUIRenderer::Texture* NullUIRenderer::Find(std::uint32_t id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
