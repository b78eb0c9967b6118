/*
 * Turns one rectangle into a UIQuad on the draw list, with tint and group alpha folded into its
 * color, unless nothing would show.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::AddQuad(UIDrawList& list, const UIDrawContext& context, const PixelRect& rect, glm::vec4 color,
                      std::uint32_t texture, glm::vec2 uv0, glm::vec2 uv1) const {
  color *= tint;
  color.w *= context.alpha;
  if (color.w <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
  if (context.clipped) {
    // Only decides whether to skip the quad: the uncut rect is stored beside the clip, so the uvs
    // still match it.
    PixelRect visible = rect.Intersect(context.clip);
    if (visible.w <= 0.0f || visible.h <= 0.0f) return;
  }
  UIQuad q;
  q.rect = rect;
  q.uv0 = uv0;
  q.uv1 = uv1;
  q.color = color;
  q.texture = texture;
  q.clipped = context.clipped;
  q.clip = context.clip;
  list.quads.push_back(q);
}

}  // namespace engine
