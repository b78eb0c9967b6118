#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: takes every call the GL backend takes, keeps texture book-keeping so the 2D
// layer behaves the same, and draws nothing. It counts what it was given, which tests read.
class NullBackend : public RenderBackend {
 public:
  explicit NullBackend(glm::ivec2 size = {1280, 720}) : size_(size) {}

  struct Counters {
    int frames = 0;
    int presents = 0;
    int cameraPasses = 0;
    int drawItems = 0;
    int effectPasses = 0;
    int overlayQuads = 0;
  };
  const Counters& counters() const { return counters_; }

  void setSize(glm::ivec2 size) { size_ = size; }
  glm::ivec2 drawableSize() const override { return size_; }
  void Render(const FrameDrawList& frame) override;
  void Present() override { ++counters_.presents; }
  bool Screenshot(const std::filesystem::path&) override { return false; }

  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) override;
  TextureId CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) override {
    return CreateTexture(width, height, coverage, TextureFilter::Linear);
  }
  bool UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override { textures_.erase(id); }
  glm::ivec2 textureSize(TextureId id) const override;

 private:
  glm::ivec2 size_;
  Counters counters_;
  TextureId nextTexture_ = 1;
  std::unordered_map<TextureId, glm::ivec2> textures_;
  std::vector<std::uint64_t> released_;
};

}  // namespace engine
