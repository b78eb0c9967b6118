#pragma once

#include <vector>

#include "game/core/UIView.h"

namespace game {

struct CourseData;
class CourseInfoPanel;
class CourseSwipe;
class UIText;

// The carousel's card holder: which entry of the course list is shown, and the card that shows it.
class CourseView : public UIView {
 public:
  CourseInfoPanel* courseInfoPanel = nullptr;
  UIText* runButtonText = nullptr;
  CourseSwipe* swipe = nullptr;
  int currentIndex = 0;
  // The carousel's entries, given by the scene; never empty while the view is shown.
  std::vector<const CourseData*> courseDataList;

  void Bind(engine::LayoutBinder& binder) override;

  // Moves to the first entry of course `courseId`; an id not in the list changes nothing.
  void Setup(int courseId);
  // Shows entry `index` on the card; `direction` (+1 next, -1 previous, 0 none) is the way the card
  // slides in.
  void SetInfo(int index, int direction = 0);
  // `idx` wrapped round the list: any negative index gives the last entry, the rest count modulo the size.
  int GetIndex(int idx) const;
  // Step the card alone; the scene steps the page marks with it.
  void Next();
  void Prev();

 protected:
  void Awake() override;
};

}  // namespace game
