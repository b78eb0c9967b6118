#include "game/screens/ranking/RankingView.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRoot.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TipsGroup.h"
#include "game/events/TutorialTips0010Event.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/list/LayoutTemplate.h"
#include "game/screens/ranking/UserSearchView.h"
#include "game/services/SnsUtility.h"
#include "game/services/Utility.h"

namespace game {

namespace {

void SetLabel(UIText* text, const char* key) {
  if (text != nullptr) text->setText(Localize(key));
}

void SetInteractable(CustomButton* button, bool on) {
  if (button != nullptr) button->interactable = on;
}

void BindButton(CustomButton* button, std::function<void()> action) {
  if (button != nullptr) button->onClickAction.emplace(std::move(action), ButtonSE::OK, 1.0f);
}

}  // namespace

void RankingView::Bind(engine::LayoutBinder& b) {
  container = b.Object("Panel/Container");
  rankingTitle = b.Require<UIText>("Panel/Header/Title", "UIText");
  bestTimeTitle = b.Require<UIText>("Panel/Header/BestTimeTitle", "UIText");
  currentRecord = b.Require<UIText>("Panel/Header/BestTime", "UIText");
  rankingText = b.Require<UIText>("Panel/Header/RankingText", "UIText");
  noRecord = b.Require<UIText>("Panel/NoRecord", "UIText");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  snsButton = b.Require<CustomButton>("Panel/Footer/SnsButton", "CustomButton");
  searchButton = b.Require<CustomButton>("Panel/Footer/SearchButton", "CustomButton");
  nextButton = b.Require<CustomButton>("Panel/Footer/NextButton", "CustomButton");
  retryButton = b.Require<CustomButton>("Panel/Footer/RetryButton", "CustomButton");
  upButton = b.Require<CustomButton>("Panel/Paging/UpButton", "CustomButton");
  downButton = b.Require<CustomButton>("Panel/Paging/DownButton", "CustomButton");
  topButton = b.Require<CustomButton>("Panel/Paging/TopButton", "CustomButton");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Text", "UIText");
  snsButtonText = b.Require<UIText>("Panel/Footer/SnsButton/Text", "UIText");
  searchButtonText = b.Require<UIText>("Panel/Footer/SearchButton/Text", "UIText");
  nextButtonText = b.Require<UIText>("Panel/Footer/NextButton/Text", "UIText");
  retryButtonText = b.Require<UIText>("Panel/Footer/RetryButton/Text", "UIText");
  upButtonText = b.Require<UIText>("Panel/Paging/UpButton/Text", "UIText");
  downButtonText = b.Require<UIText>("Panel/Paging/DownButton/Text", "UIText");
  topButtonText = b.Require<UIText>("Panel/Paging/TopButton/Text", "UIText");
  rankingList = AddRankingRows<RankingList>(b, rowTemplate);
  if (rankingList == nullptr) return;
  // The row widgets are copies of the template, made from its node in this view's layout.
  rowLayout_ = LayoutTemplate(std::string(UIViewManager::UIVIEW_PREFABS_PATH) + UIViewName::rankingView,
                              ranking_rows::kRowPath);
  if (rowLayout_.is_null()) b.Object("<row template in the layout asset>");
  rowLayout_["active"] = true;
  rankingList->itemFactory = [this](engine::GameObject* parent) {
    return BuildRankingItem(rowLayout_, parent);
  };
}

void RankingView::Awake() {
  SetSortOrder(UIViewSortOrder::RANKING_LAYER);
}

void RankingView::SetButtonTexts() {
  SetLabel(closeButtonText, "close_button");
  SetLabel(snsButtonText, "sns_button");
  SetLabel(searchButtonText, "search_user_button");
  SetLabel(nextButtonText, "next_race_button");
  SetLabel(retryButtonText, "retry_race_button");
  SetLabel(upButtonText, "up_button");
  SetLabel(downButtonText, "down_button");
  SetLabel(topButtonText, "top_button");
  SetLabel(bestTimeTitle, "ranking_info_0007");
  SetLabel(noRecord, "ranking_info_0008");
}

void RankingView::Init(const CourseData& data, std::function<void()> close) {
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  SetButtonTexts();
  courseData = data;
  onClose = std::move(close);
  rankingDataList.clear();
  if (container != nullptr) container->SetActive(false);
  if (noRecord != nullptr) noRecord->gameObject()->SetActive(false);
  if (nextButton != nullptr) nextButton->gameObject()->SetActive(false);
  if (retryButton != nullptr) retryButton->gameObject()->SetActive(false);
  if (rankingTitle != nullptr)
    rankingTitle->setText(
        fmt::format(fmt::runtime(Localize("ranking_info_0003")), Localize(courseData.courseName)));

  const std::string bestKey = GamePlayerPrefs::BestTrackKey(CourseData::TrackName(courseData.courseId));
  canShare = GamePlayerPrefs::HasKey(bestKey);
  bestRecord = canShare ? Utility::GetTimeString(GamePlayerPrefs::GetFloat(bestKey, 0.0f))
                        : Localize("ranking_info_0004");
  if (currentRecord != nullptr) currentRecord->setText(bestRecord);
  if (rankingText != nullptr) rankingText->gameObject()->SetActive(canShare);

  courseIdStr = CourseData::TrackName(courseData.courseId);
  ArrangeFooter();
  RequestPage();
}

void RankingView::InitForAfterRace(const CourseData& data, std::function<void()> close) {
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  SetButtonTexts();
  if (searchButton != nullptr) searchButton->gameObject()->SetActive(false);
  currentPage = 0;
  Init(data, std::move(close));
  if (nextButton != nullptr) nextButton->gameObject()->SetActive(true);
  if (retryButton != nullptr) retryButton->gameObject()->SetActive(true);
  ArrangeFooter();
  afterRace = true;
  recordNum = 0;
  // Paging waits for the first page; a reply that came at once has set the buttons already.
  if (repliesReceived < requestsSent) {
    SetInteractable(upButton, false);
    SetInteractable(downButton, false);
    SetInteractable(topButton, false);
  }
}

void RankingView::ArrangeFooter() {
  // The footer's shown buttons sit side by side, centred.
  std::vector<engine::RectTransform*> shown;
  for (CustomButton* b : {snsButton, searchButton, retryButton, nextButton})
    if (b != nullptr && b->gameObject()->activeSelf())
      if (auto* rt = b->gameObject()->GetComponent<engine::RectTransform>()) shown.push_back(rt);
  constexpr float kStep = 380.0f;
  const float start = -kStep * static_cast<float>(shown.size() - 1) / 2.0f;
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i]->anchoredPosition.x = start + kStep * static_cast<float>(i);
}

void RankingView::RequestPage() {
  const int asked = ++requestsSent;
  engine::Ref<RankingView> self(this);
  Ranking::GetRanking(GamePlayerPrefs::GetUserId(), courseIdStr, currentPage,
                      [self, asked](std::int64_t code, std::optional<Ranking> ranking) {
                        RankingView* view = self.get();
                        // A page asked for before the latest one is no longer the page shown: its late
                        // reply is dropped, and the loading mark stays for the page still coming.
                        if (view != nullptr && asked != view->requestsSent) {
                          ++view->repliesReceived;
                          return;
                        }
                        if (GameSceneManager* manager = GameSceneManager::Instance())
                          manager->StopLoadingForce(true);
                        if (view != nullptr) view->OnFinish(code, std::move(ranking));
                      });
}

void RankingView::OnFinish(std::int64_t code, std::optional<Ranking> ranking) {
  ++repliesReceived;
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->StopLoadingForce(true);
  if (code == 200) BuildRankingList(ranking);

  const bool havePage = code == 200 && ranking.has_value();
  userRanking = havePage ? ranking->userRanking : 0;
  std::string text;
  if (canShare) {
    const std::string rank = userRanking == 0 ? std::string("--") : std::to_string(userRanking);
    text = fmt::format(fmt::runtime(Localize("ranking_info_0005")), rank);
  } else {
    text = Localize("ranking_info_0006");
  }
  const int total = havePage ? ranking->totalNum : 0;
  text += LocalizeCount("ranking_info_0010", total);
  if (rankingText != nullptr) rankingText->setText(text);

  BindButton(closeButton, [this] { Close(); });
  BindButton(snsButton, [this] { Share(); });
  SetInteractable(snsButton, canShare);
  BindButton(searchButton, [this] { Search(); });
  BindButton(nextButton, [this] { GoNext(); });
  BindButton(retryButton, [this] { GoRetry(); });
  BindButton(topButton, [this] { GoTop(); });
  BindButton(upButton, [this] { GoUp(); });
  BindButton(downButton, [this] { GoDown(); });

  recordNum = total;
  // The tips after the first race open over the first ranking that follows one.
  if (afterRace && !GamePlayerPrefs::IsSawTutorialTips(static_cast<int>(TipsGroup::Tips_0010)))
    GameEventManager::Instance().Add(std::make_shared<TutorialTips0010Event>(GameEventSceneType::Race));
  UpdateRankingButtons();
}

void RankingView::BuildRankingList(const std::optional<Ranking>& ranking) {
  if (!ranking || ranking->rankingList.empty()) {
    if (currentPage == 0 && noRecord != nullptr) noRecord->gameObject()->SetActive(true);
    return;
  }
  if (noRecord != nullptr) noRecord->gameObject()->SetActive(false);
  glm::vec2 size{1600.0f, 150.0f};
  if (rowTemplate != nullptr)
    if (auto* rt = rowTemplate->GetComponent<engine::RectTransform>()) size = rt->sizeDelta;
  const int ownId = GamePlayerPrefs::GetUserId();
  rankingDataList.clear();
  for (const Ranking::RankingData& entry : ranking->rankingList) {
    RankingData row;
    row.rankingData = entry;
    row.rankingData.rank += LINES * currentPage;
    row.trackSceneName = courseData.sceneName;
    row.rect = {0.0f, 0.0f, size.x, size.y};
    row.isMyRecord = ownId != 0 && entry.userId == ownId;
    rankingDataList.push_back(std::move(row));
  }
  if (container != nullptr) container->SetActive(true);
  // The list measures its viewport, which was hidden until now.
  if (auto* root = engine::FindObjectOfType<engine::UIRoot>()) root->LayoutNow();
  if (rankingList != nullptr) {
    rankingList->Init(rankingDataList, rowTemplate);
    rankingList->SetTop();
  }
}

int RankingView::LastPage() const {
  return std::max(0, static_cast<int>(std::ceil(static_cast<double>(recordNum) / LINES)) - 1);
}

void RankingView::UpdateRankingButtons() {
  const int last = LastPage();
  currentPage = std::clamp(currentPage, 0, last);
  SetInteractable(upButton, currentPage > 0);
  SetInteractable(topButton, currentPage > 0);
  SetInteractable(downButton, currentPage < last);
}

void RankingView::ChangePage(int page) {
  currentPage = page;
  UpdateRankingButtons();
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  RequestPage();
}

void RankingView::GoTop() {
  ChangePage(0);
}
void RankingView::GoUp() {
  ChangePage(currentPage - 1);
}
void RankingView::GoDown() {
  ChangePage(currentPage + 1);
}

void RankingView::Close() {
  if (onClose) onClose();
  UIViewManager::Instance().RemoveView(this);
}

void RankingView::Share() {
  SnsUtility::OpenSns(courseData.courseId, bestRecord);
}

void RankingView::Search() {
  auto* view = UIViewManager::Instance().AddView<UserSearchView>(UIViewName::userSearchView, true);
  if (view == nullptr) return;
  userSearchView = view;
  engine::Ref<UserSearchView> opened(view);
  view->Init(courseData.courseId, [opened] {
    if (UserSearchView* v = opened.get()) UIViewManager::Instance().RemoveView(v);
  });
}

void RankingView::StartRace(const CourseData* course) {
  if (course == nullptr) return;
  RaceData raceData;
  raceData.isVS = false;
  raceData.ghostUserId = 0;
  raceData.trackSceneName = course->sceneName;
  raceData.courseData = course;
  auto scene = std::make_shared<RaceScene>();
  scene->Setup(std::move(raceData));
  Utility::courseData = course;
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, false);
}

void RankingView::GoNext() {
  StartRace(DataManager::Instance().courseDataTable.GetNext(courseData.courseId));
}

void RankingView::GoRetry() {
  // The table's own record: the race keeps a pointer to it beyond this view's life.
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(courseData.courseId);
  StartRace(course);
}

}  // namespace game
