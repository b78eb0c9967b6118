#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "game/data/CourseData.h"
#include "game/screens/ranking/RankingList.h"
#include "game/server/Ranking.h"

namespace engine {
class GameObject;
}

namespace game {

class CustomButton;
class UIText;
class UserSearchView;

// One course's online ranking in pages of 50 with the player's best time and rank. Opened from the
// course panel as a browser with the user search, or after a race with the next-course and retry
// buttons. Each row can be challenged.
class RankingView : public UIView, public ICourseRankingScreen {
 public:
  static constexpr int LINES = 50;

  engine::GameObject* container = nullptr;
  RankingList* rankingList = nullptr;
  engine::GameObject* rowTemplate = nullptr;
  UIText* rankingTitle = nullptr;
  UIText* bestTimeTitle = nullptr;
  UIText* currentRecord = nullptr;
  UIText* rankingText = nullptr;
  UIText* noRecord = nullptr;
  CustomButton* closeButton = nullptr;
  CustomButton* snsButton = nullptr;
  CustomButton* searchButton = nullptr;
  CustomButton* nextButton = nullptr;
  CustomButton* retryButton = nullptr;
  CustomButton* upButton = nullptr;
  CustomButton* downButton = nullptr;
  CustomButton* topButton = nullptr;
  UIText* closeButtonText = nullptr;
  UIText* snsButtonText = nullptr;
  UIText* searchButtonText = nullptr;
  UIText* nextButtonText = nullptr;
  UIText* retryButtonText = nullptr;
  UIText* upButtonText = nullptr;
  UIText* downButtonText = nullptr;
  UIText* topButtonText = nullptr;

  std::vector<RankingData> rankingDataList;
  std::string courseIdStr;
  CourseData courseData;
  std::function<void()> onClose;
  std::string bestRecord;
  bool canShare = false;
  engine::Ref<UserSearchView> userSearchView;
  bool afterRace = false;
  int currentPage = 0;
  int recordNum = 0;
  // The player's rank as the last page reported it; 0 when unknown.
  int userRanking = 0;
  // Page requests sent and answered, for the screens that wait on a page.
  int requestsSent = 0;
  int repliesReceived = 0;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(const CourseData& data, std::function<void()> onClose) override;
  void InitForAfterRace(const CourseData& data, std::function<void()> onClose) override;

  void OnFinish(std::int64_t code, std::optional<Ranking> ranking);
  void BuildRankingList(const std::optional<Ranking>& ranking);
  void UpdateRankingButtons();
  // The last page, counted from 0, for the current total.
  int LastPage() const;

  void Close();
  void Share();
  void Search();
  void GoNext();
  void GoRetry();
  void GoTop();
  void GoUp();
  void GoDown();

 protected:
  void Awake() override;

 private:
  void SetButtonTexts();
  void ArrangeFooter();
  void RequestPage();
  void ChangePage(int page);
  void StartRace(const CourseData* course);

  nlohmann::json rowLayout_;
};

}  // namespace game
