#pragma once

#include "engine/ui/Sprite.h"
#include "game/core/UIView.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace game {

// The full-screen picture behind a screen: flat over everything below it (title, course list, the
// result after a race), or behind the 3D world of the garage, drawn for that camera.
class BackgroundView : public UIView {
 public:
  engine::Image* bg = nullptr;
  // The camera the picture is drawn behind; null in the flat form.
  engine::Camera* camera = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  // Flat form: sort order BG_LAYER, the picture in opaque white.
  void Init(engine::SpritePtr sprite);
  // Camera form: the picture behind what `camera` draws; the sort order is left as it is.
  void Init(engine::Camera* camera, engine::SpritePtr sprite);
};

}  // namespace game
