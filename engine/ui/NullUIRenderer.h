#pragma once

#include <unordered_map>
#include <vector>

#include "engine/ui/UIRenderer.h"

namespace engine {

// Keeps textures in memory and the last submitted list, for headless runs, tests and benchmarks.
class NullUIRenderer : public UIRenderer {
 public:
  struct Texture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool coverage = false;
  };

  std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  // Kept expanded to RGBA (white, coverage in alpha), so every texture reads the same way.
  std::uint32_t CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) override;
  void DestroyTexture(std::uint32_t id) override;
  bool UpdateTexture(std::uint32_t id, int x, int y, int width, int height,
                     const std::uint8_t* rgba) override;
  void Submit(const UIDrawList& list) override {
    last_ = list;
    ++submits_;
  }

  const UIDrawList& lastList() const { return last_; }
  int submitCount() const { return submits_; }
  int liveTextureCount() const { return static_cast<int>(textures_.size()); }
  int createdTextureCount() const { return created_; }
  int updatedTextureCount() const { return updated_; }
  const Texture* Find(std::uint32_t id) const;

 private:
  std::unordered_map<std::uint32_t, Texture> textures_;
  std::uint32_t next_ = 1;
  int created_ = 0;
  int updated_ = 0;
  int submits_ = 0;
  UIDrawList last_;
};

}  // namespace engine
