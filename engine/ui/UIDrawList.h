#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Camera;
class Material;

// A rectangle in window pixels, origin top-left, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;

  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  PixelRect Intersect(const PixelRect& o) const {
    float x0 = glm::max(x, o.x), y0 = glm::max(y, o.y);
    float x1 = glm::min(x + w, o.x + o.w), y1 = glm::min(y + h, o.y + o.h);
    return {x0, y0, glm::max(0.0f, x1 - x0), glm::max(0.0f, y1 - y0)};
  }
};

// One textured, tinted quad of the UI. Texture 0 is plain white, so a coloured panel needs no texture.
struct UIQuad {
  PixelRect rect;
  glm::vec2 uv0{0, 0};
  glm::vec2 uv1{1, 1};
  glm::vec4 color{1};  // straight (not premultiplied) alpha
  std::uint32_t texture = 0;
  bool clipped = false;
  PixelRect clip;
  // Drawn through this material's overlay shader instead of the plain textured one (the iris wipe).
  const Material* material = nullptr;
};

// The quads of the canvases drawn behind one camera's 3D objects, back to front.
struct UIBehindCamera {
  const Camera* camera = nullptr;
  std::vector<UIQuad> quads;
};

// Everything the UI draws in one frame, back to front in submission order: `quads` over the finished
// frame, `behind` inside the pictures of the cameras that canvases were given.
struct UIDrawList {
  std::vector<UIQuad> quads;
  // Only cameras with quads this frame are listed.
  std::vector<UIBehindCamera> behind;
  // Keeps the lists' storage, so a steady frame allocates nothing.
  void Clear() {
    quads.clear();
    for (UIBehindCamera& b : behind) b.quads.clear();
  }
};

}  // namespace engine
