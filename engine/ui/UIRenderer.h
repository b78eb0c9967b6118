#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/UIDrawList.h"

namespace engine {

// Where the UI's pictures and quads go. The window build forwards to the renderer's 2D layer; headless
// runs and tests use NullUIRenderer. Only the UI root talks to it, so swapping it is a one-line change.
class UIRenderer {
 public:
  virtual ~UIRenderer() = default;
  // RGBA8 pixels, rows top to bottom. Returns a non-zero id.
  virtual std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  // One byte of coverage per pixel, drawn as white with that alpha. Returns a non-zero id.
  virtual std::uint32_t CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) = 0;
  virtual void DestroyTexture(std::uint32_t id) = 0;
  // Replaces a block (pixels in the texture's own format) of an existing texture; false when the id is
  // unknown or the block does not fit.
  virtual bool UpdateTexture(std::uint32_t id, int x, int y, int width, int height,
                             const std::uint8_t* rgba) = 0;
  // Called once per rendered frame with the finished list.
  virtual void Submit(const UIDrawList& list) = 0;
  // True when the renderer asks the UI root for its list itself at the right moment of its frame; the
  // root then leaves its own render hook idle.
  virtual bool drivesFrames() const { return false; }

  // The renderer textures are created on; set by the UI root. Textures made while none is set get id 0
  // and are re-created once one appears (see UITexture).
  static UIRenderer* Current();
  static void SetCurrent(UIRenderer* renderer);
  // Bumped whenever the current renderer changes, so textures know their id belongs to an old one.
  static std::uint64_t Generation();
};

}  // namespace engine
