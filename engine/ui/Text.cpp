#include "engine/ui/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

namespace {
std::atomic<long> g_layoutCount{0};

glm::vec2 AnchorFraction(Text::Anchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
}  // namespace

long Text::rasterizeCount() {
  return GlyphAtlas::Shared().rasterizeCount();
}
long Text::layoutCount() {
  return g_layoutCount.load();
}

Text::Key Text::MakeKey(float pixelScale, float maxWidth, glm::vec2 box) const {
  return Key{text_,
             fontSize,
             pixelScale,
             wrap ? maxWidth : 0.0f,
             lineSpacing,
             outline ? outlineWidth : 0,
             AnchorFraction(alignment).x,
             box.x,
             box.y,
             minFontScale,
             glm::vec3(color),
             outlineColor,
             bold,
             richText,
             outline};
}

TextLayoutRequest Text::MakeRequest(const Key& key, float fontScale) const {
  TextLayoutRequest req;
  glm::vec4 base(key.rgb, 1.0f);
  if (key.richText) {
    req.runs = RichText::Parse(key.text, base, key.bold);
  } else {
    req.runs.push_back({key.text, base, 0.0f, key.bold});
  }
  req.pixelSize = key.fontSize * key.pixelScale * fontScale;
  req.unitScale = key.pixelScale * fontScale;
  req.maxWidth = key.maxWidth;
  req.horizontalAlign = key.align;
  req.lineSpacing = key.lineSpacing;
  req.outline =
      key.outline ? std::max(1, static_cast<int>(std::lround(key.outlineWidth * key.pixelScale))) : 0;
  req.outlineColor = key.outlineColor;
  return req;
}

float Text::FitScale(const Key& key) const {
  const float floor = std::clamp(key.minFontScale, 0.0f, 1.0f);
  if (key.boxWidth <= 0 || floor >= 1.0f) return 1.0f;
  // Sizes without the outline, which is drawn round the box rather than inside it.
  auto size = [&](float scale, bool wrapped) {
    TextLayoutRequest req = MakeRequest(key, scale);
    if (!wrapped) req.maxWidth = 0;
    return TextLayout::Measure(req) - glm::vec2(2.0f * static_cast<float>(req.outline));
  };
  auto oneLine = [&](float scale) { return size(scale, false); };
  const float full = oneLine(1.0f).x;
  if (full <= key.boxWidth + 0.5f) return 1.0f;
  // Glyph sizes are whole pixels, so the width does not scale exactly: start from the share that
  // would fit and step down until it does.
  for (float scale = std::max(floor, key.boxWidth / full); scale >= floor - 1e-4f; scale -= 0.02f)
    if (oneLine(scale).x <= key.boxWidth + 0.5f) return scale;
  if (key.maxWidth <= 0 || key.boxHeight <= 0) return floor;
  // Wrapped at its own size, unless its lines overrun the box's height.
  for (float scale = 1.0f; scale > floor; scale -= 0.05f)
    if (size(scale, true).y <= key.boxHeight + 0.5f) return scale;
  return floor;
}

float Text::preferredWidth() {
  // Measured at the canvas's own scale, so a label inside a scale animation neither changes its width
  // in canvas units nor asks the atlas for glyphs of every size it passes through.
  Key key = MakeKey(lastCanvasScale_, 0.0f);
  if (!hasMeasure_ || !(key == measureKey_)) {
    measured_ = TextLayout::Measure(MakeRequest(key)) / lastCanvasScale_;
    measureKey_ = key;
    hasMeasure_ = true;
  }
  return measured_.x;
}

float Text::preferredHeight() {
  preferredWidth();
  return measured_.y;
}

glm::vec2 Text::drawnSize() const {
  if (!hasLayout_ || layoutKey_.pixelScale <= 0.0f) return glm::vec2(0.0f);
  return glm::vec2(static_cast<float>(layout_.width), static_cast<float>(layout_.height)) /
         layoutKey_.pixelScale;
}

void Text::Populate(UIDrawList& list, const UIDrawContext& context) {
  const float pixelScale = std::max(0.0f, context.pixelScale);
  float canvasScale = context.canvasScale > 0 ? context.canvasScale : pixelScale;
  if (canvasScale <= 0) canvasScale = 1.0f;
  lastCanvasScale_ = canvasScale;
  if (text_.empty() || pixelScale <= 0) return;
  // Round the scale and width a little so sub-pixel jitter of a moving label does not lay it out again.
  auto round3 = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };

  // The glyphs are made at the canvas's scale. While a transform scales the label (a pop-in, a pulse)
  // the quads stretch; a label that keeps a scale other than 1 gets glyphs of its exact size once the
  // scale has held still for a few frames, so it stays crisp.
  const float transformScale = pixelScale / canvasScale;
  const int frame = Time::frameCount();
  if (std::abs(transformScale - lastTransformScale_) > 1e-4f * std::max(1.0f, transformScale)) {
    lastTransformScale_ = transformScale;
    transformScaleSince_ = frame;
  }
  float layoutScale = round3(canvasScale);
  if (std::abs(transformScale - 1.0f) >= 1e-3f) {
    if (frame - transformScaleSince_ >= kSteadyFrames) {
      layoutScale = round3(pixelScale);
    } else if (hasLayout_) {
      Key same =
          MakeKey(layoutKey_.pixelScale, layoutKey_.maxWidth, {layoutKey_.boxWidth, layoutKey_.boxHeight});
      if (same == layoutKey_) layoutScale = layoutKey_.pixelScale;  // keep stretching what is there
    }
  }
  const float stretch = pixelScale / layoutScale;
  const float maxWidth = std::ceil(context.rect.w / stretch - 0.01f);
  const glm::vec2 box(maxWidth, std::ceil(context.rect.h / stretch - 0.01f));
  Key key = MakeKey(layoutScale, maxWidth, box);
  if (!hasLayout_ || layout_.atlasEpoch != GlyphAtlas::Shared().epoch() || !(key == layoutKey_)) {
    layout_ = TextLayout::Build(MakeRequest(key, FitScale(key)));
    ++g_layoutCount;
    layoutKey_ = key;
    hasLayout_ = true;
  }
  glm::vec2 frac = AnchorFraction(alignment);
  PixelRect r = context.rect;
  const float w = static_cast<float>(std::max(1, layout_.width)) * stretch;
  const float h = static_cast<float>(std::max(1, layout_.height)) * stretch;
  const float pad = outline ? std::lround(outlineWidth * layoutScale) * stretch : 0.0f;
  // Snap to whole pixels so glyphs stay crisp.
  const float x = std::round(r.x + (r.w - w) * frac.x +
                             (frac.x == 0.0f   ? -pad
                              : frac.x == 1.0f ? pad
                                               : 0.0f));
  const float y = std::round(r.y + (r.h - h) * frac.y);
  const glm::vec4 fade(1, 1, 1, color.w);
  for (const LaidGlyph& g : layout_.glyphs)
    AddQuad(list, context,
            {x + g.rect.x * stretch, y + g.rect.y * stretch, g.rect.w * stretch, g.rect.h * stretch},
            g.color * fade, g.page->id(), g.uv0, g.uv1);
}

}  // namespace engine
