#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A full-screen pass on a camera: once the camera has drawn its image, each enabled effect on the camera's
// object (in component order) draws that image again through its material, whose shader is a registered
// Shader of kind ScreenEffect. A disabled effect costs nothing, which is how an effect at zero strength
// is switched off.
class ScreenEffect : public Component {
 public:
  // The material the image is drawn through; null skips the pass this frame.
  virtual Material* effectMaterial() = 0;

 protected:
  friend class RenderSystem;
  // Every rendered frame while enabled, just before the pass: push the parameters into the material.
  virtual void OnRenderImage() {}
};

}  // namespace engine
