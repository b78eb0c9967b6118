#pragma once

#include <vector>

#include "game/core/UIView.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The row of page dots under the course selection; the current page's dot is lit.
class IndicatorView : public UIView {
 public:
  engine::RectTransform* indicatorRoot = nullptr;
  engine::Image* indicatorMark = nullptr;
  std::vector<engine::Image*> markList;
  int currentIndex = 0;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(int num);
  void SetCurrentIndex(int index);
  void Next() { SetCurrentIndex(currentIndex + 1); }
  void Prev() { SetCurrentIndex(currentIndex - 1); }

 protected:
  void Awake() override;
};

}  // namespace game
