#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

// Draws frames with OpenGL 3.3 core straight into the window's back buffer, shown on Present; a screen
// effect reads a copy of the picture so far. (A frame whose size is not the window's goes through an
// off-screen frame image, scaled to the window on Present.) A screenshot reads the back buffer after the
// swap, which still holds the frame on Mesa's software renderer (the one the tests run on) and on
// drivers that swap by copying. Meshes and instance buffers are uploaded on first use and kept until
// their version changes or their owner dies.
// Must be destroyed before the window whose context it uses.
class GlBackend : public RenderBackend {
 public:
  explicit GlBackend(Window& window);
  ~GlBackend() override;

  glm::ivec2 drawableSize() const override;
  void Render(const FrameDrawList& frame) override;
  void Present() override;
  bool Screenshot(const std::filesystem::path& path) override;

  bool showsFrames() const override { return true; }
  int drawCallsLastFrame() const override;
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) override;
  TextureId CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) override;
  bool UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  glm::ivec2 textureSize(TextureId id) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
