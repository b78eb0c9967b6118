#include "engine/ui/UITexture.h"

#include <algorithm>

#include "engine/ui/UIRenderer.h"

namespace engine {

UITexture::UITexture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

UITexture::UITexture(int width, int height, std::vector<std::uint8_t> pixels, Format format)
    : width_(width), height_(height), rgba_(std::move(pixels)), format_(format) {}

UITexture::~UITexture() {
  // An id means something only within the generation that issued it, so after a renderer change
  // the old id is dropped without a call.
  if (id_ != 0 && generation_ == UIRenderer::Generation() && UIRenderer::Current() != nullptr)
    UIRenderer::Current()->DestroyTexture(id_);
}

std::uint64_t UITexture::CurrentGeneration() {
  return UIRenderer::Generation();
}

void UITexture::MarkDirty(int firstRow, int endRow) {
  firstRow = std::clamp(firstRow, 0, height_);
  endRow = std::clamp(endRow, firstRow, height_);
  if (firstRow == endRow) return;
  // A marked range ends at row 1 or later, so an end of 0 means nothing is pending. Marking rows 2
  // to 4 and then 10 to 12 leaves 2 to 12.
  if (dirtyEnd_ == 0) {
    dirtyBegin_ = firstRow;
    dirtyEnd_ = endRow;
  } else {
    dirtyBegin_ = std::min(dirtyBegin_, firstRow);
    dirtyEnd_ = std::max(dirtyEnd_, endRow);
  }
}

std::uint32_t UITexture::Create(UIRenderer& renderer) const {
  return format_ == Format::Rgba ? renderer.CreateTexture(width_, height_, rgba_.data())
                                 : renderer.CreateCoverageTexture(width_, height_, rgba_.data());
}

std::uint32_t UITexture::Upload() {
  UIRenderer* renderer = UIRenderer::Current();
  // Returns before the dirty range is reset, so the marks survive until a renderer is there.
  if (renderer == nullptr) return 0;
  if (id_ != 0 && generation_ == UIRenderer::Generation()) {
    // Only rows changed: send them, whole rows so the pixels are one contiguous block.
    const int rows = dirtyEnd_ - dirtyBegin_;
    const std::uint8_t* first = rgba_.data() + static_cast<size_t>(dirtyBegin_) * width_ * bytesPerPixel();
    // If the partial update is refused, the texture is replaced by one made from all the pixels.
    if (rows > 0 && !renderer->UpdateTexture(id_, 0, dirtyBegin_, width_, rows, first)) {
      renderer->DestroyTexture(id_);
      id_ = Create(*renderer);
    }
  } else {
    id_ = Create(*renderer);
    generation_ = UIRenderer::Generation();
  }
  dirtyBegin_ = dirtyEnd_ = 0;
  return id_;
}

}  // namespace engine
