#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class RectTransform;

// What a graphic needs to add its quads: where it is on the window, how many pixels one of its units is,
// the alpha of its canvas groups and the clip of an enclosing mask.
struct UIDrawContext {
  PixelRect rect;
  float pixelScale = 1.0f;
  float alpha = 1.0f;
  bool clipped = false;
  PixelRect clip;
  // Pixels per canvas unit of the canvas itself, without the scale of the transforms in between: labels
  // rasterise their glyphs at this size and let a scale animation stretch the quads.
  float canvasScale = 0.0f;
};

// Anything the UI draws. A graphic with raycastTarget is also what touches hit.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Multiplied over color by the control that owns this graphic (a button's pressed shade).
  glm::vec4 tint{1.0f};
  bool raycastTarget = true;

  void setAlpha(float a) { color.w = a; }
  virtual void Populate(UIDrawList& list, const UIDrawContext& context) = 0;

 protected:
  void AddQuad(UIDrawList& list, const UIDrawContext& context, const PixelRect& rect, glm::vec4 color,
               std::uint32_t texture, glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1}) const;
};

}  // namespace engine
