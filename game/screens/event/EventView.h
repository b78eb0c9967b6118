#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "game/data/CourseData.h"
#include "game/data/LocalDateTime.h"
#include "game/screens/ranking/RankingList.h"
#include "game/server/Ranking.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CustomButton;
struct MasterEvent;
class UIText;

// Where an event course stands at a moment: no event names the course, the event has not begun, it is
// on, or it is over. Only an open event (or a course no event names) can be raced.
enum class EventPeriod { None, NotYet, Open, Closed };

// The event that names `courseId` as seen at `now`: the open one when there is one, else the one that
// opens next, else the one that closed last; null when none names it.
const MasterEvent* FindCourseEvent(int courseId, const LocalDateTime& now);
EventPeriod PeriodAt(const MasterEvent* event, const LocalDateTime& now);

// The event course's screen: its picture, name and open period, the player's best time and rank, the
// course's online ranking in pages of 50 (the rows of the course ranking), share and try. A one-way race
// ends on it with `InitForAfterRace`; closing it then goes home.
class EventView : public UIView, public IEventScreen, public IAfterRaceScreen {
 public:
  static constexpr int LINES = 50;

  engine::GameObject* container = nullptr;
  RankingList* rankingList = nullptr;
  engine::GameObject* rowTemplate = nullptr;
  engine::Image* courseImage = nullptr;
  UIText* rankingTitle = nullptr;
  UIText* periodText = nullptr;
  UIText* bestTimeTitle = nullptr;
  UIText* currentRecord = nullptr;
  UIText* rankingText = nullptr;
  UIText* noRecord = nullptr;
  UIText* closedText = nullptr;
  CustomButton* closeButton = nullptr;
  CustomButton* snsButton = nullptr;
  CustomButton* tryButton = nullptr;
  CustomButton* upButton = nullptr;
  CustomButton* downButton = nullptr;
  CustomButton* topButton = nullptr;
  UIText* closeButtonText = nullptr;
  UIText* snsButtonText = nullptr;
  UIText* tryButtonText = nullptr;
  UIText* upButtonText = nullptr;
  UIText* downButtonText = nullptr;
  UIText* topButtonText = nullptr;

  std::vector<RankingData> rankingDataList;
  std::string courseIdStr;
  CourseData courseData;
  std::function<void()> onClose;
  std::string bestRecord;
  bool canShare = false;
  bool afterRace = false;
  int currentPage = 0;
  int recordNum = 0;
  int userRanking = 0;
  EventPeriod period = EventPeriod::None;
  // Page requests sent and answered, for whoever waits on a page.
  int requestsSent = 0;
  int repliesReceived = 0;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(const CourseData& data, std::function<void()> onClose) override;
  void InitForAfterRace(const CourseData& data, std::function<void()> onClose) override;

  void OnFinish(std::int64_t code, std::optional<Ranking> ranking);
  void BuildRankingList(const std::optional<Ranking>& ranking);
  void UpdateRankingButtons();
  int LastPage() const;
  // The course can be raced: it is in the course table and its event (if any) is open.
  bool CanTry() const;

  void Close();
  void Share();
  void GoTry();
  void GoTop();
  void GoUp();
  void GoDown();

 protected:
  void Awake() override;

 private:
  void SetButtonTexts();
  void ShowPeriod();
  void ArrangeFooter();
  void RequestPage();
  void ChangePage(int page);

  nlohmann::json rowLayout_;
};

}  // namespace game
