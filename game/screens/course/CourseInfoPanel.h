#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"
#include "game/data/Grade.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

struct CourseData;
class CustomButton;
class MissionPanel;
class UIText;

// The course card: picture, name, difficulty marks, the player's best time with its medal, the missions
// read as medals, and the buttons that race the course or open its ranking.
class CourseInfoPanel : public engine::Component, public engine::ILayoutBindable {
 public:
  CustomButton* rankingButton = nullptr;
  CustomButton* raceButton = nullptr;
  UIText* courseNameText = nullptr;
  UIText* courseUserRecordTitle = nullptr;
  UIText* courseUserRecordText = nullptr;
  UIText* difficultyTitle = nullptr;
  engine::Image* courseImage = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Image* easyMark = nullptr;
  engine::Image* normalMark = nullptr;
  engine::Image* hardMark = nullptr;
  MissionPanel* missionPanel = nullptr;
  // The medal the best time holds, beside it (hidden without one).
  engine::Image* recordMedal = nullptr;
  const CourseData* courseData = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  // Shows `data`, which must outlive the card (the course table's records live for the whole run).
  void Init(const CourseData& data);
  // The card arrives: from the right for the next course, from the left for the previous one, or pops
  // in where it stands.
  void PlayEntrance(int direction);

 private:
  void SetDifficulty(Grade grade);
  static std::string PlayerCourseTrackName(const CourseData& data);
  void GoRace();
  void GoRanking();

  engine::SequenceHandle motion_;
  engine::SequenceHandle fade_;
};

}  // namespace game
