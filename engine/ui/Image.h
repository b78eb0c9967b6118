#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A coloured rectangle, a picture, or a nine-slice panel (rounded corners stay round at any size).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced };
  SpritePtr sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;

  void Populate(UIDrawList& list, const UIDrawContext& context) override;
};

}  // namespace engine
