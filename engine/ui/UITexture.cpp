#include "engine/ui/UITexture.h"

#include "engine/ui/UIRenderer.h"

namespace engine {

UITexture::UITexture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

UITexture::~UITexture() {
  if (id_ != 0 && generation_ == UIRenderer::Generation() && UIRenderer::Current() != nullptr)
    UIRenderer::Current()->DestroyTexture(id_);
}

std::uint32_t UITexture::id() {
  UIRenderer* renderer = UIRenderer::Current();
  if (renderer == nullptr) return 0;
  if (id_ == 0 || generation_ != UIRenderer::Generation()) {
    id_ = renderer->CreateTexture(width_, height_, rgba_.data());
    generation_ = UIRenderer::Generation();
  }
  return id_;
}

}  // namespace engine
