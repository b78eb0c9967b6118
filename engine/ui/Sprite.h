#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/UITexture.h"

namespace engine {

// A texture with nine-slice borders (left, top, right, bottom, in texture pixels). `pixelsPerUnit` says
// how many texture pixels make one canvas unit of border, so a 64-pixel corner drawn at 2 is 32 units.
struct Sprite {
  UITexturePtr texture;
  glm::vec4 border{0};
  float pixelsPerUnit = 1.0f;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
