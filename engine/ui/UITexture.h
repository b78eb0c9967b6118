#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A picture the UI owns: the pixels stay on our side so the texture can be uploaded to whichever
// renderer is current (a test may swap renderers; the window may come up after the first views).
class UITexture {
 public:
  enum class Format { Rgba, Coverage };  // 4 bytes a pixel, or 1 byte of coverage drawn as white

  UITexture(int width, int height, std::vector<std::uint8_t> rgba);
  UITexture(int width, int height, std::vector<std::uint8_t> pixels, Format format);
  ~UITexture();
  UITexture(const UITexture&) = delete;
  UITexture& operator=(const UITexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int bytesPerPixel() const { return format_ == Format::Rgba ? 4 : 1; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // For a picture drawn into over time (the glyph atlas): write the pixels, then mark the rows changed,
  // and the next id() sends just those rows to the renderer.
  std::uint8_t* mutablePixels() { return rgba_.data(); }
  void MarkDirty(int firstRow, int endRow);
  // The renderer's id for this picture, uploading it first when needed; 0 when no renderer is set.
  std::uint32_t id() {
    if (id_ != 0 && dirtyEnd_ == 0 && generation_ == CurrentGeneration()) return id_;
    return Upload();
  }

 private:
  static std::uint64_t CurrentGeneration();
  std::uint32_t Upload();
  std::uint32_t Create(class UIRenderer& renderer) const;

  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  Format format_ = Format::Rgba;
  std::uint32_t id_ = 0;
  std::uint64_t generation_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;  // rows changed since the last upload
};

using UITexturePtr = std::shared_ptr<UITexture>;

}  // namespace engine
