#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

class RenderSystem;
class UIRoot;

// The UI on the renderer's 2D layer: textures become the render system's textures, and every frame the
// render system asks for the UI's quads after it has built the 3D lists, so the UI always draws this
// frame's layout over the 3D image. Window pixels are flipped to the layer's bottom-left origin here.
class OverlayUIRenderer : public UIRenderer {
 public:
  OverlayUIRenderer(RenderSystem& render, UIRoot& root);

  std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  std::uint32_t CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) override;
  void DestroyTexture(std::uint32_t id) override;
  bool UpdateTexture(std::uint32_t id, int x, int y, int width, int height,
                     const std::uint8_t* rgba) override;
  void Submit(const UIDrawList&) override {}
  bool drivesFrames() const override { return true; }

 private:
  RenderSystem& render_;
  Ref<UIRoot> root_;
};

}  // namespace engine
