#pragma once

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "game/core/UIView.h"

namespace engine {
class Image;
}

namespace game {

// The black cover of every scene change.
class FadeView : public UIView {
 public:
  glm::vec4 black{0, 0, 0, 0};
  engine::Image* fadeBg = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  // The screen turns black over `time` seconds and stays black.
  engine::Sequence FadeOut(float time);
  // The cover fades away over `time` seconds and the view hides.
  engine::Sequence FadeIn(float time);

 protected:
  void Awake() override;

 private:
  void Apply(float alpha);
};

}  // namespace game
