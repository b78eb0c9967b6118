#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

// Eight marks in a ring, lit one after another while something loads; fades in and out.
class LoadingSpinner : public engine::Component, public engine::ILayoutBindable {
 public:
  glm::vec4 inactiveColor{0.3f, 0.3f, 0.3f, 1};
  glm::vec4 midColor{0.4f, 0.3f, 0.3f, 1};
  glm::vec4 activeColor{1, 0.3f, 0.3f, 1};
  engine::Image* fadeBg = nullptr;
  std::array<engine::Image*, 8> images{};
  engine::CanvasGroup* canvasGroup = nullptr;
  std::vector<engine::Image*> imageList;
  int currentIndex = 0;
  bool isPlay = false;

  void Bind(engine::LayoutBinder& binder) override;
  void Play();
  void Stop() { ForceStop(); }
  void ForceStop() { isPlay = false; }
  // Idle: not playing and no fade still running.
  bool isIdle() const { return !isPlay && !animation_.running(); }

 protected:
  void Awake() override;
  void OnDestroy() override { ForceStop(); }

 private:
  engine::Sequence Animate();
  void SetMark(int index, glm::vec4 color, float scale);
  engine::SequenceHandle animation_;
};

}  // namespace game
