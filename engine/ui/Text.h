#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A label, drawn as quads of the shared glyph atlas. It is laid out again only when something that moves
// its glyphs changes (text, size, colour, outline, wrap width, the window scale); a glyph goes through
// the font only the first time any label needs it at that size, so a lap time set every frame costs a
// layout of a few quads and no rasterisation. Fades only touch alpha.
class Text : public Graphic {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  virtual void setText(std::string text) { text_ = std::move(text); }

  float fontSize = 40.0f;  // canvas units
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  Anchor alignment = Anchor::UpperLeft;
  bool outline = false;
  glm::vec4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 3.0f;  // canvas units
  // A label wider than its box first shrinks, down to this share of its size, to stay on one line; only
  // text that cannot fit even then wraps (at its own size, shrinking again if the lines overrun the box).
  float minFontScale = 0.7f;

  // Size the text needs, in canvas units, without wrapping.
  float preferredWidth();
  float preferredHeight();
  // The box the glyphs took when last drawn (outline included), in the label's own units; zero before.
  glm::vec2 drawnSize() const;

  void Populate(UIDrawList& list, const UIDrawContext& context) override;

  // Frames a scaled label must hold its scale before it gets glyphs of that exact size.
  static constexpr int kSteadyFrames = 12;

  // Every glyph rasterised for any label since start, so tests and benchmarks can see nothing is redrawn.
  static long rasterizeCount();
  // Layouts of any label since start (each change of a label's text or style is one).
  static long layoutCount();

 private:
  struct Key {
    std::string text;
    float fontSize, pixelScale, maxWidth, lineSpacing, outlineWidth, align;
    float boxWidth, boxHeight, minFontScale;
    glm::vec3 rgb;
    glm::vec4 outlineColor;
    bool bold, richText, outline;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(float pixelScale, float maxWidth, glm::vec2 box = glm::vec2(0)) const;
  TextLayoutRequest MakeRequest(const Key& key, float fontScale = 1.0f) const;
  // The share of its size the label is drawn at to fit its box.
  float FitScale(const Key& key) const;

  std::string text_;
  Key layoutKey_{};
  bool hasLayout_ = false;
  TextLayoutResult layout_;
  Key measureKey_{};
  bool hasMeasure_ = false;
  glm::vec2 measured_{0};
  float lastCanvasScale_ = 1.0f;
  float lastTransformScale_ = 1.0f;
  int transformScaleSince_ = 0;  // frame the transform scale last changed
};

}  // namespace engine
