#include "game/screens/course/CourseView.h"

#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/CourseData.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseSwipe.h"

namespace game {

void CourseView::Bind(engine::LayoutBinder& b) {
  courseInfoPanel = b.Require<CourseInfoPanel>("Safe/SwipeArea/Card", "CourseInfoPanel");
  runButtonText = b.Require<UIText>("Safe/SwipeArea/Card/RaceButton/Label", "UIText");
  swipe = b.Require<CourseSwipe>("Safe/SwipeArea", "CourseSwipe");
}

void CourseView::Awake() {
  SetSortOrder(UIViewSortOrder::COURSE_LAYER);
}

void CourseView::Setup(int courseId) {
  for (std::size_t i = 0; i < courseDataList.size(); ++i)
    if (courseDataList[i]->courseId == courseId) {
      currentIndex = static_cast<int>(i);
      SetInfo(currentIndex);
      return;
    }
}

void CourseView::SetInfo(int index, int direction) {
  if (courseDataList.empty()) return;
  courseInfoPanel->Init(*courseDataList[static_cast<std::size_t>(GetIndex(index))]);
  courseInfoPanel->PlayEntrance(direction);
}

int CourseView::GetIndex(int idx) const {
  const int count = static_cast<int>(courseDataList.size());
  if (count == 0) return 0;
  if (idx < 0) return count - 1;
  return idx % count;
}

void CourseView::Next() {
  currentIndex = GetIndex(currentIndex + 1);
  SetInfo(currentIndex, 1);
}

void CourseView::Prev() {
  currentIndex = GetIndex(currentIndex - 1);
  SetInfo(currentIndex, -1);
}

}  // namespace game
