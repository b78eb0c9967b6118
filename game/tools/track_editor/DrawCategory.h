#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game::track_editor {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The palette of cell kinds. Each swatch's colour is the colour painted for its kind.
class DrawCategory {
 public:
  enum class Category { Field = 0, Fence = 1, Ground = 2, SpeedUp = 3, StartLine = 4 };
  static constexpr int CATEGORY_COUNT = 5;

  // The swatch colours the editor ships with.
  static Colour SwatchColour(Category kind);

  DrawCategory();

  // A swatch was clicked: its kind and its colour become the current ones, the marker moves onto it.
  void OnDrawCategoryChanged(Category clicked);

  Category GetCategory() const { return currentCategory; }
  Colour GetCategoryColor() const { return currentCategoryColor; }
  // The swatch the selection marker sits on.
  Category selectSign() const { return selectSign_; }

  Category currentCategory = Category::Field;
  Colour currentCategoryColor{};

 private:
  Category selectSign_ = Category::Field;
};

// The brush-size slider. Sizes are read as floats and truncated when painting, so a size below 1
// paints nothing.
class DrawSize {
 public:
  static constexpr float MIN_SIZE = 0.0f;
  static constexpr float MAX_SIZE = 10.0f;

  DrawSize() { OnDrawSizeChanged(); }
  void SetSlider(float value);
  void OnDrawSizeChanged();
  float GetSize() const { return slider_; }
  std::string_view text() const { return text_; }

 private:
  float slider_ = 1.0f;
  char text_[16] = {};
};

}  // namespace game::track_editor
