#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class Image;
}

namespace game {

class CustomButton;

// One attribute's row on the tuning screen: its minus and plus buttons and a pip per level.
class TuningPanel : public engine::Component, public engine::ILayoutBindable {
 public:
  static constexpr int PIP_COUNT = 4;
  static constexpr int LEVEL_MAX = 4;
  static constexpr glm::vec4 USE_COLOR{0.7f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 EMPTY_COLOR{0.3f, 0.3f, 0.3f, 1.0f};
  // A button that would change nothing is shown grey; it still answers with the inactive sound.
  static constexpr glm::vec4 ACTIVE_BUTTON_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 INACTIVE_BUTTON_COLOR{0.55f, 0.55f, 0.55f, 1.0f};

  CustomButton* plusButton = nullptr;
  CustomButton* minusButton = nullptr;
  std::array<engine::Image*, PIP_COUNT> images{};
  int initialParameter = 0;

  void Bind(engine::LayoutBinder& binder) override;

  void Init(int param, std::function<void()> onAdd, std::function<void()> onSub);
  // The levels raised since Init, the ones that are paid for.
  int GetCost() const;
  void Add();
  void Sub();
  // Greys out what `tuningParam` free points and the level allow.
  void UpdateState(int tuningParam);

  int Parameter() const { return parameter_; }
  bool CanAdd(int tuningParam) const { return tuningParam >= 1 && parameter_ <= LEVEL_MAX - 1; }
  bool CanSub() const { return parameter_ >= 1; }

 private:
  void UpdateImages();

  int parameter_ = 0;
};

}  // namespace game
