#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UITexture.h"

namespace engine {

// A label. The text is rasterised once into a texture whenever something that changes its pixels changes
// (text, size, colour, outline, wrap width, the window scale), never per frame; fades only touch alpha.
class Text : public Graphic {
 public:
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                      LowerCenter, LowerRight };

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

  // Size the text needs, in canvas units, without wrapping.
  float preferredWidth();
  float preferredHeight();

  void Populate(UIDrawList& list, const UIDrawContext& context) override;

  // Every rasterisation of any label since start, so tests and benchmarks can see texts are not redrawn.
  static long rasterizeCount();

 private:
  struct Key {
    std::string text;
    float fontSize, pixelScale, maxWidth, lineSpacing, outlineWidth, align;
    glm::vec3 rgb;
    glm::vec4 outlineColor;
    bool bold, richText, outline;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(float pixelScale, float maxWidth) const;
  struct TextRasterRequest MakeRequest(const Key& key) const;

  std::string text_;
  Key rasterKey_{};
  bool hasRaster_ = false;
  UITexturePtr texture_;
  Key measureKey_{};
  bool hasMeasure_ = false;
  glm::vec2 measured_{0};
  float lastPixelScale_ = 1.0f;
};

}  // namespace engine
