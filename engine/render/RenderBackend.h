#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>

#include "engine/render/FrameDrawList.h"
#include "engine/render/OverlayList.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// Where frames go: the GL window, or nowhere (headless). The render system builds a FrameDrawList and
// hands it over once per frame; textures for the 2D layer are created through the backend so their ids
// mean the same thing in both.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Pixels of the surface frames are drawn to.
  virtual glm::ivec2 drawableSize() const = 0;
  // Draws the frame (cameras, their effects, then the overlay) into the frame image.
  virtual void Render(const FrameDrawList& frame) = 0;
  // Shows the frame image.
  virtual void Present() = 0;
  // True when frames reach a screen, so a frame's time matters (the engine then measures its work).
  virtual bool showsFrames() const { return false; }
  // Draw calls the last Render issued (0 where nothing is drawn).
  virtual int drawCallsLastFrame() const { return 0; }
  // Writes the last rendered frame as a PNG; false when there is none or the file cannot be written.
  virtual bool Screenshot(const std::filesystem::path& path) = 0;

  // RGBA8 pixels, rows from the top of the image down. Returns 0 when the size is not positive.
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba,
                                  TextureFilter filter = TextureFilter::Linear) = 0;
  // One byte of coverage per pixel, drawn as white with that alpha (the glyph atlas): a quarter of the
  // memory of RGBA on both sides. Returns 0 when the size is not positive.
  virtual TextureId CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) = 0;
  // Replaces a sub-rectangle (x, y from the top-left) with pixels of the texture's own format (RGBA8 or
  // coverage); false for an unknown id or a rect outside.
  virtual bool UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // (0, 0) for an unknown id.
  virtual glm::ivec2 textureSize(TextureId id) const = 0;
};

}  // namespace engine
