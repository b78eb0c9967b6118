#include "engine/ui/Text.h"

#include <atomic>
#include <cmath>

#include "engine/ui/TextRasterizer.h"

namespace engine {

namespace {
std::atomic<long> g_rasterizeCount{0};

glm::vec2 AnchorFraction(Text::Anchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
}  // namespace

long Text::rasterizeCount() { return g_rasterizeCount.load(); }

Text::Key Text::MakeKey(float pixelScale, float maxWidth) const {
  return Key{text_,       fontSize,     pixelScale,   wrap ? maxWidth : 0.0f, lineSpacing, outline ? outlineWidth : 0,
             AnchorFraction(alignment).x, glm::vec3(color), outlineColor, bold, richText, outline};
}

TextRasterRequest Text::MakeRequest(const Key& key) const {
  TextRasterRequest req;
  glm::vec4 base(key.rgb, 1.0f);
  if (key.richText) {
    req.runs = RichText::Parse(key.text, base, key.bold);
  } else {
    req.runs.push_back({key.text, base, 0.0f, key.bold});
  }
  req.pixelSize = key.fontSize * key.pixelScale;
  req.unitScale = key.pixelScale;
  req.maxWidth = key.maxWidth;
  req.horizontalAlign = key.align;
  req.lineSpacing = key.lineSpacing;
  req.outline = key.outline ? std::max(1, static_cast<int>(std::lround(key.outlineWidth * key.pixelScale))) : 0;
  req.outlineColor = key.outlineColor;
  return req;
}

float Text::preferredWidth() {
  Key key = MakeKey(lastPixelScale_, 0.0f);
  if (!hasMeasure_ || !(key == measureKey_)) {
    measured_ = TextRasterizer::Measure(MakeRequest(key)) / lastPixelScale_;
    measureKey_ = key;
    hasMeasure_ = true;
  }
  return measured_.x;
}

float Text::preferredHeight() {
  preferredWidth();
  return measured_.y;
}

void Text::Populate(UIDrawList& list, const UIDrawContext& context) {
  lastPixelScale_ = context.pixelScale > 0 ? context.pixelScale : 1.0f;
  if (text_.empty()) return;
  // Round the scale and width a little so sub-pixel jitter of a moving label does not re-rasterise it.
  float scale = std::round(lastPixelScale_ * 1000.0f) / 1000.0f;
  float maxWidth = std::ceil(context.rect.w);
  Key key = MakeKey(scale, maxWidth);
  if (!hasRaster_ || !(key == rasterKey_)) {
    TextRaster raster = TextRasterizer::Rasterize(MakeRequest(key));
    ++g_rasterizeCount;
    texture_ = std::make_shared<UITexture>(raster.width, raster.height, std::move(raster.rgba));
    rasterKey_ = key;
    hasRaster_ = true;
  }
  glm::vec2 frac = AnchorFraction(alignment);
  PixelRect r = context.rect;
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  float pad = outline ? std::lround(outlineWidth * scale) : 0.0f;
  // Snap to whole pixels so glyphs stay crisp.
  float x = std::round(r.x + (r.w - w) * frac.x + (frac.x == 0.0f ? -pad : frac.x == 1.0f ? pad : 0.0f));
  float y = std::round(r.y + (r.h - h) * frac.y);
  AddQuad(list, context, {x, y, w, h}, glm::vec4(1, 1, 1, color.w), texture_->id());
}

}  // namespace engine
