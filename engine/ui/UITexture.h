#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A picture the UI owns: the pixels stay on our side so the texture can be uploaded to whichever
// renderer is current (a test may swap renderers; the window may come up after the first views).
class UITexture {
 public:
  UITexture(int width, int height, std::vector<std::uint8_t> rgba);
  ~UITexture();
  UITexture(const UITexture&) = delete;
  UITexture& operator=(const UITexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // The renderer's id for this picture, uploading it first when needed; 0 when no renderer is set.
  std::uint32_t id();

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  std::uint32_t id_ = 0;
  std::uint64_t generation_ = 0;
};

using UITexturePtr = std::shared_ptr<UITexture>;

}  // namespace engine
