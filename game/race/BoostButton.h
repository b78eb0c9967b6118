#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The boost gauge on the boost button: a bar that grows with the energy grass collected and turns into
// the glowing "full" picture when a boost is ready.
class BoostButton : public engine::Component, public engine::ILayoutBindable {
 public:
  engine::Image* full = nullptr;
  engine::Image* image = nullptr;
  float heightMax = 200.0f;
  float height = 0.0f;

  void Bind(engine::LayoutBinder& binder) override;
  void Set(float ratio);
};

}  // namespace game
