#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class Image;
}

namespace game {

class UIText;

// The card's mission rows: the medal the target stands for, what time to beat, the coins it pays, and
// a tick once it is cleared. The lists run in parallel, one entry per row of the layout ("Row0", …).
class MissionPanel : public engine::Component, public engine::ILayoutBindable {
 public:
  static constexpr float FAINT = 0.45f;

  std::vector<engine::Image*> checkmarkImageArray;
  std::vector<UIText*> conditionTextArray;
  std::vector<UIText*> coinNumArray;
  // Full colour once the mission is cleared (the best time holds that medal), faint until then.
  std::vector<engine::Image*> medalImageArray;

  void Bind(engine::LayoutBinder& binder) override;
  // The missions of course `masterCourseId` in data order. Rows the course has no mission for are
  // hidden, so a course with fewer missions shows nothing left over from the one before; a course
  // with none (a player's own) says so.
  void Init(int masterCourseId);

 private:
  std::vector<engine::GameObject*> rows_;
  engine::GameObject* none_ = nullptr;
};

}  // namespace game
