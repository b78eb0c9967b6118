#include "game/screens/course/CourseInfoPanel.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/CourseData.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/MedalArt.h"
#include "game/race/Medals.h"
#include "game/race/PlayerCourses.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/course/MissionPanel.h"
#include "game/services/Utility.h"

namespace game {

namespace {
constexpr float kSlideDistance = 140.0f;
constexpr float kSlideTime = 0.22f;
constexpr float kPopTime = 0.45f;
}  // namespace

void CourseInfoPanel::Bind(engine::LayoutBinder& b) {
  engine::GameObject* card = gameObject();
  rankingButton = b.RequireIn<CustomButton>(card, "RankingButton", "CustomButton");
  raceButton = b.RequireIn<CustomButton>(card, "RaceButton", "CustomButton");
  courseNameText = b.RequireIn<UIText>(card, "Name", "UIText");
  courseUserRecordTitle = b.RequireIn<UIText>(card, "Record/Title", "UIText");
  courseUserRecordText = b.RequireIn<UIText>(card, "Record/Time", "UIText");
  difficultyTitle = b.RequireIn<UIText>(card, "Difficulty/Title", "UIText");
  courseImage = b.RequireIn<engine::Image>(card, "Picture/Image", "Image");
  canvasGroup = b.RequireIn<engine::CanvasGroup>(card, "", "CanvasGroup");
  easyMark = b.RequireIn<engine::Image>(card, "Difficulty/Marks/Easy", "Image");
  normalMark = b.RequireIn<engine::Image>(card, "Difficulty/Marks/Normal", "Image");
  hardMark = b.RequireIn<engine::Image>(card, "Difficulty/Marks/Hard", "Image");
  missionPanel = b.RequireIn<MissionPanel>(card, "Missions", "MissionPanel");
  recordMedal = b.RequireIn<engine::Image>(card, "Record/Medal", "Image");
}

void CourseInfoPanel::Init(const CourseData& data) {
  courseData = &data;
  rankingButton->onClickAction.emplace([this] { GoRanking(); }, ButtonSE::OK, 1.0f);
  raceButton->onClickAction.emplace([this] { GoRace(); }, ButtonSE::OK, 1.0f);
  // A player's own course is called by the name it was saved under, and has no ranking.
  courseNameText->setText(data.playerMade
                              ? fmt::format(fmt::runtime(Localize("course_my_course")), data.courseName)
                              : Localize(data.courseName));
  rankingButton->gameObject()->SetActive(!data.playerMade);
  courseImage->sprite = engine::Resources::Load<engine::Sprite>("Image/" + data.imagePath);
  const std::string bestKey = GamePlayerPrefs::BestTrackKey(
      data.playerMade ? PlayerCourseTrackName(data) : CourseData::TrackName(data.courseId));
  const bool hasBest = GamePlayerPrefs::HasKey(bestKey);
  const float best = GamePlayerPrefs::GetFloat(bestKey, 0.0f);
  courseUserRecordText->setText(hasBest ? Utility::GetTimeString(best) : Localize("ranking_info_0004"));
  const Medal medal =
      hasBest && !data.playerMade ? Medals::Earned(Medals::ForCourse(data.courseId), best) : Medal::None;
  recordMedal->gameObject()->SetActive(medal != Medal::None);
  recordMedal->sprite = MedalArt::Get(medal);
  difficultyTitle->setText(Localize("difficulty_title"));
  SetDifficulty(data.grade);
  missionPanel->Init(data.courseId);
}

// The race keeps a course's times under its scene name without "Track"; a player course's scene name
// has none, so its keys are its own and never meet a shipped course's.
std::string CourseInfoPanel::PlayerCourseTrackName(const CourseData& data) {
  std::string name = data.sceneName;
  for (std::size_t at; (at = name.find("Track")) != std::string::npos;) name.erase(at, 5);
  return name;
}

void CourseInfoPanel::SetDifficulty(Grade grade) {
  easyMark->gameObject()->SetActive(true);
  normalMark->gameObject()->SetActive(grade == Grade::Silver || grade == Grade::Gold);
  hardMark->gameObject()->SetActive(grade == Grade::Gold);
}

void CourseInfoPanel::PlayEntrance(int direction) {
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  if (rect == nullptr || !gameObject()->activeInHierarchy()) return;
  // A quick second step starts from the resting card, never from half-way through the first.
  StopSequence(motion_);
  StopSequence(fade_);
  rect->anchoredPosition.x = 0;
  rect->setScale({1, 1});
  canvasGroup->alpha = 1;
  if (direction == 0) {
    rect->setScale({0.9f, 0.9f});
    motion_ = StartSequence(engine::Tween::Scale(rect, {1, 1}, kPopTime, engine::Ease::OutElastic));
    return;
  }
  rect->anchoredPosition.x = direction > 0 ? kSlideDistance : -kSlideDistance;
  canvasGroup->alpha = 0.35f;
  motion_ = StartSequence(engine::Tween::MoveX(rect, 0.0f, kSlideTime, engine::Ease::OutQuad));
  fade_ = StartSequence(engine::Tween::Value(0.35f, 1.0f, kSlideTime, engine::Ease::OutQuad,
                                             [group = canvasGroup](float a) { group->alpha = a; }));
}

void CourseInfoPanel::GoRace() {
  if (courseData == nullptr) return;
  if (courseData->playerMade) {
    // Checked again now: the file may have been changed since the list was made.
    std::optional<RaceData> race = PlayerCourses::RaceFor(courseData->courseName);
    if (!race) {
      Utility::ShowOkMessage(Localize("course_my_course_title"), Localize("course_my_course_gone"), nullptr);
      return;
    }
    Utility::courseData = race->courseData;
    auto scene = std::make_shared<RaceScene>();
    scene->Setup(*race);
    if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, true);
    return;
  }
  RaceData raceData;
  raceData.ghostUserId = 0;
  raceData.trackSceneName = courseData->sceneName;
  raceData.courseData = courseData;
  Utility::courseData = courseData;
  auto race = std::make_shared<RaceScene>();
  race->Setup(raceData);
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(race, true);
}

void CourseInfoPanel::GoRanking() {
  if (courseData == nullptr) return;
  Utility::courseData = courseData;
  UIViewManager& views = UIViewManager::Instance();
  UIView* view = views.AddView(UIViewName::rankingView, true);
  auto* ranking = dynamic_cast<ICourseRankingScreen*>(view);
  if (ranking == nullptr) {
    if (view != nullptr) views.RemoveView(view);
    engine::Debug::LogError("the course ranking is not part of this build");
    return;
  }
  ranking->Init(*courseData, nullptr);
}

}  // namespace game
