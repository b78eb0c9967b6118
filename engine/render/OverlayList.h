#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Material;

// Textures for the 2D layer are named by id; 0 is "no texture" (the quad is its plain colour).
using TextureId = std::uint32_t;

// One rectangle of the 2D layer, in screen pixels (origin bottom left, y up).
struct OverlayQuad {
  glm::vec4 rect{0.0f};                  // x, y (bottom-left corner), width, height
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 at the quad's top-left corner; u1, v1 at its bottom right
  glm::vec4 color{1.0f};                 // multiplies the texture; alpha blends
  TextureId texture = 0;
  glm::ivec4 clip{0, 0, -1, -1};  // scissor rect in pixels; a negative width means no clipping
  // Drawn through a registered overlay shader instead of the plain textured one (the iris wipe).
  const Material* material = nullptr;

  bool clipped() const { return clip.z >= 0; }
};

// The 2D draw list of one frame. Quads are drawn in the order they were added, alpha-blended over the
// 3D image; consecutive quads with the same texture, clip and material become one draw.
class OverlayList {
 public:
  void Add(const OverlayQuad& quad) { quads_.push_back(quad); }
  void AddRect(const glm::vec4& rect, const glm::vec4& color) {
    quads_.push_back({rect, {0, 0, 1, 1}, color});
  }
  void AddImage(const glm::vec4& rect, TextureId texture, const glm::vec4& uv = {0, 0, 1, 1},
                const glm::vec4& color = glm::vec4(1.0f)) {
    quads_.push_back({rect, uv, color, texture});
  }
  void Clear() { quads_.clear(); }
  bool empty() const { return quads_.empty(); }
  std::size_t size() const { return quads_.size(); }
  const std::vector<OverlayQuad>& quads() const { return quads_; }

 private:
  std::vector<OverlayQuad> quads_;
};

}  // namespace engine
