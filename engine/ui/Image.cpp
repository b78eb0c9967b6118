/*
 * Draws a flat fill, a whole picture or a nine-slice grid, sending each piece through AddQuad,
 * which applies tint and alpha and drops empty pieces.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::Populate(UIDrawList& list, const UIDrawContext& context) {
  if (!sprite || !sprite->texture) {
    AddQuad(list, context, context.rect, color, 0);
    return;
  }
  UITexture& tex = *sprite->texture;
  std::uint32_t id = tex.id();
  const PixelRect& r = context.rect;
  if (type == Type::Simple || sprite->border == glm::vec4(0)) {
    PixelRect target = r;
    if (preserveAspect && tex.height() > 0 && r.h > 0) {
      float aspect = static_cast<float>(tex.width()) / tex.height();
      // A square texture in a 200x100 rect: 2 > 1, so the width becomes 100 and x moves by 50 to
      // centre it.
      if (r.w / r.h > aspect) {
        target.w = r.h * aspect;
        target.x = r.x + (r.w - target.w) * 0.5f;
      } else {
        target.h = r.w / aspect;
        target.y = r.y + (r.h - target.h) * 0.5f;
      }
    }
    AddQuad(list, context, target, color, id);
    return;
  }
  // Nine slices: corners keep their size, edges stretch one way, the middle both ways. Borders shrink
  // together when the panel is smaller than its two corners.
  glm::vec4 b = sprite->border;
  float unit = context.pixelScale / sprite->pixelsPerUnit;
  float l = b.x * unit, t = b.y * unit, rr = b.z * unit, bb = b.w * unit;
  float fitX = (l + rr) > r.w ? r.w / (l + rr) : 1.0f;
  float fitY = (t + bb) > r.h ? r.h / (t + bb) : 1.0f;
  // One factor for all four borders keeps the corners' proportions: 20 + 20 pixels in a width of
  // 30 gives 0.75, so 15 each and an empty middle column.
  float fit = std::min(fitX, fitY);
  l *= fit, rr *= fit, t *= fit, bb *= fit;
  float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
  float ys[4] = {r.y, r.y + t, r.y + r.h - bb, r.y + r.h};
  float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  // Taken from the unshrunk borders, so a shrunken corner still shows its whole part of the
  // texture.
  float us[4] = {0, b.x / tw, 1 - b.z / tw, 1};
  float vs[4] = {0, b.y / th, 1 - b.w / th, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      AddQuad(list, context, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, color, id, {us[i], vs[j]},
              {us[i + 1], vs[j + 1]});
}

}  // namespace engine
