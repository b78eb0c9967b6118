#include "game/screens/event/EventView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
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
#include "game/data/MasterEventCollection.h"
#include "game/data/TipsGroup.h"
#include "game/events/TutorialTips0010Event.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/list/LayoutTemplate.h"
#include "game/services/SnsUtility.h"
#include "game/services/Utility.h"

namespace game {

// Named, not anonymous: the screens are compiled in unity batches beside the ranking's own helpers.
namespace event_view {

void SetLabel(UIText* text, const char* key) {
  if (text != nullptr) text->setText(Localize(key));
}

void SetInteractable(CustomButton* button, bool on) {
  if (button != nullptr) button->interactable = on;
}

void SetShown(engine::Component* c, bool on) {
  if (c != nullptr) c->gameObject()->SetActive(on);
}

void BindButton(CustomButton* button, std::function<void()> action) {
  if (button != nullptr) button->onClickAction.emplace(std::move(action), ButtonSE::OK, 1.0f);
}

}  // namespace event_view

namespace ev = event_view;

const MasterEvent* FindCourseEvent(int courseId, const LocalDateTime& now) {
  const MasterEventCollection* events = DataManager::Instance().MasterEventCollection();
  if (events == nullptr) return nullptr;
  const MasterEvent* open = nullptr;
  const MasterEvent* next = nullptr;
  const MasterEvent* last = nullptr;
  for (const MasterEvent& event : events->masterList) {
    if (event.courseId != courseId) continue;
    switch (PeriodAt(&event, now)) {
      case EventPeriod::Open:
        if (open == nullptr) open = &event;
        break;
      case EventPeriod::NotYet:
        if (next == nullptr || event.startTime < next->startTime) next = &event;
        break;
      default:
        if (last == nullptr || last->endTime < event.endTime) last = &event;
        break;
    }
  }
  return open != nullptr ? open : next != nullptr ? next : last;
}

EventPeriod PeriodAt(const MasterEvent* event, const LocalDateTime& now) {
  if (event == nullptr) return EventPeriod::None;
  if (event->IsOpenAt(now)) return EventPeriod::Open;
  // A date that does not read leaves its time at zero: such an event is never open.
  if (now < event->startTime && event->startTime < event->endTime) return EventPeriod::NotYet;
  return EventPeriod::Closed;
}

void EventView::Bind(engine::LayoutBinder& b) {
  container = b.Object("Panel/Container");
  courseImage = b.Require<engine::Image>("Panel/Header/CourseImageFrame/CourseImage", "Image");
  rankingTitle = b.Require<UIText>("Panel/Header/Title", "UIText");
  periodText = b.Require<UIText>("Panel/Header/Period", "UIText");
  bestTimeTitle = b.Require<UIText>("Panel/Header/BestTimeTitle", "UIText");
  currentRecord = b.Require<UIText>("Panel/Header/BestTime", "UIText");
  rankingText = b.Require<UIText>("Panel/Header/RankingText", "UIText");
  noRecord = b.Require<UIText>("Panel/NoRecord", "UIText");
  closedText = b.Require<UIText>("Panel/Footer/ClosedText", "UIText");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  snsButton = b.Require<CustomButton>("Panel/Footer/SnsButton", "CustomButton");
  tryButton = b.Require<CustomButton>("Panel/Footer/TryButton", "CustomButton");
  upButton = b.Require<CustomButton>("Panel/Paging/UpButton", "CustomButton");
  downButton = b.Require<CustomButton>("Panel/Paging/DownButton", "CustomButton");
  topButton = b.Require<CustomButton>("Panel/Paging/TopButton", "CustomButton");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Text", "UIText");
  snsButtonText = b.Require<UIText>("Panel/Footer/SnsButton/Text", "UIText");
  tryButtonText = b.Require<UIText>("Panel/Footer/TryButton/Text", "UIText");
  upButtonText = b.Require<UIText>("Panel/Paging/UpButton/Text", "UIText");
  downButtonText = b.Require<UIText>("Panel/Paging/DownButton/Text", "UIText");
  topButtonText = b.Require<UIText>("Panel/Paging/TopButton/Text", "UIText");
  rankingList = AddRankingRows<RankingList>(b, rowTemplate);
  if (rankingList == nullptr) return;
  // The rows are the course ranking's rows, copies of the template in this view's layout.
  rowLayout_ = LayoutTemplate(std::string(UIViewManager::UIVIEW_PREFABS_PATH) + UIViewName::eventView,
                              ranking_rows::kRowPath);
  if (rowLayout_.is_null()) b.Object("<row template in the layout asset>");
  rowLayout_["active"] = true;
  rankingList->itemFactory = [this](engine::GameObject* parent) {
    return BuildRankingItem(rowLayout_, parent);
  };
}

void EventView::Awake() {
  SetSortOrder(UIViewSortOrder::RANKING_LAYER);
}

void EventView::SetButtonTexts() {
  ev::SetLabel(closeButtonText, "close_button");
  ev::SetLabel(snsButtonText, "sns_button");
  ev::SetLabel(tryButtonText, "try_button");
  ev::SetLabel(upButtonText, "up_button");
  ev::SetLabel(downButtonText, "down_button");
  ev::SetLabel(topButtonText, "top_button");
  ev::SetLabel(bestTimeTitle, "ranking_info_0007");
  ev::SetLabel(noRecord, "ranking_info_0008");
}

bool EventView::CanTry() const {
  const bool known = DataManager::Instance().courseDataTable.GetByCourseId(courseData.courseId) != nullptr;
  return known && (period == EventPeriod::Open || period == EventPeriod::None);
}

void EventView::ShowPeriod() {
  const LocalDateTime now = LocalDateTime::Now();
  const MasterEvent* event = FindCourseEvent(courseData.courseId, now);
  period = PeriodAt(event, now);
  std::string periodLine;
  std::string closedLine;
  if (event != nullptr) {
    const std::string start = event->startTime.ToDisplayString();
    const std::string end = event->endTime.ToDisplayString();
    periodLine = fmt::format(fmt::runtime(Localize("event_info_0003")), start, end);
    if (period == EventPeriod::Closed)
      closedLine = fmt::format(fmt::runtime(Localize("event_info_0004")), end);
    if (period == EventPeriod::NotYet)
      closedLine = fmt::format(fmt::runtime(Localize("event_info_0005")), start);
  }
  const bool known = DataManager::Instance().courseDataTable.GetByCourseId(courseData.courseId) != nullptr;
  if (!known) closedLine = Localize("event_info_0006");
  if (periodText != nullptr) periodText->setText(periodLine);
  if (closedText != nullptr) {
    closedText->setText(closedLine);
    ev::SetShown(closedText, !closedLine.empty());
  }
  ev::SetShown(tryButton, CanTry());
  ArrangeFooter();
}

void EventView::Init(const CourseData& data, std::function<void()> close) {
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  SetButtonTexts();
  courseData = data;
  onClose = std::move(close);
  rankingDataList.clear();
  ev::SetShown(noRecord, false);
  if (container != nullptr) container->SetActive(false);
  if (rankingTitle != nullptr)
    rankingTitle->setText(
        fmt::format(fmt::runtime(Localize("ranking_info_0003")), Localize(courseData.courseName)));
  if (courseImage != nullptr && !courseData.imagePath.empty())
    courseImage->sprite = engine::Resources::Load<engine::Sprite>("Image/" + courseData.imagePath);

  const std::string bestKey = GamePlayerPrefs::BestTrackKey(CourseData::TrackName(courseData.courseId));
  canShare = GamePlayerPrefs::HasKey(bestKey);
  bestRecord = canShare ? Utility::GetTimeString(GamePlayerPrefs::GetFloat(bestKey, 0.0f))
                        : Localize("ranking_info_0004");
  if (currentRecord != nullptr) currentRecord->setText(bestRecord);
  ev::SetShown(rankingText, canShare);
  ShowPeriod();

  // Opened from the menu or a link on an event that is over (or not begun, or whose course this build
  // lacks): the screen says so, and so does a popup, since the race the player came for is not offered.
  if (!afterRace && !CanTry() && closedText != nullptr)
    Utility::ShowOkMessage(Localize("event_info_0002"), closedText->text(), nullptr);

  courseIdStr = CourseData::TrackName(courseData.courseId);
  RequestPage();
}

void EventView::InitForAfterRace(const CourseData& data, std::function<void()> close) {
  afterRace = true;
  currentPage = 0;
  recordNum = 0;
  Init(data, std::move(close));
  // Paging waits for the first page; a reply that came at once has set the buttons already.
  if (repliesReceived < requestsSent) {
    ev::SetInteractable(upButton, false);
    ev::SetInteractable(downButton, false);
    ev::SetInteractable(topButton, false);
  }
}

void EventView::ArrangeFooter() {
  // The footer's shown buttons sit side by side, centred; the closed notice takes the try button's place.
  std::vector<engine::RectTransform*> shown;
  for (engine::Component* c :
       {static_cast<engine::Component*>(snsButton), static_cast<engine::Component*>(tryButton),
        static_cast<engine::Component*>(closedText)})
    if (c != nullptr && c->gameObject()->activeSelf())
      if (auto* rt = c->gameObject()->GetComponent<engine::RectTransform>()) shown.push_back(rt);
  if (shown.empty()) return;
  float total = 0.0f;
  constexpr float kGap = 40.0f;
  for (engine::RectTransform* rt : shown) total += rt->sizeDelta.x;
  total += kGap * static_cast<float>(shown.size() - 1);
  float x = -total / 2.0f;
  for (engine::RectTransform* rt : shown) {
    rt->anchoredPosition.x = x + rt->sizeDelta.x / 2.0f;
    x += rt->sizeDelta.x + kGap;
  }
}

void EventView::RequestPage() {
  const int asked = ++requestsSent;
  engine::Ref<EventView> self(this);
  Ranking::GetRanking(GamePlayerPrefs::GetUserId(), courseIdStr, currentPage,
                      [self, asked](std::int64_t code, std::optional<Ranking> ranking) {
                        EventView* view = self.get();
                        // A page asked for before the latest one is no longer the page shown: its late
                        // reply is dropped, and the loading mark stays for the page still coming.
                        if (view != nullptr && asked != view->requestsSent) {
                          ++view->repliesReceived;
                          return;
                        }
                        if (GameSceneManager* manager = GameSceneManager::Instance())
                          manager->StopLoadingForce(false);
                        // A reply for a screen that has been closed meanwhile is dropped.
                        if (view != nullptr) view->OnFinish(code, std::move(ranking));
                      });
}

void EventView::OnFinish(std::int64_t code, std::optional<Ranking> ranking) {
  ++repliesReceived;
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

  ev::BindButton(closeButton, [this] { Close(); });
  ev::BindButton(snsButton, [this] { Share(); });
  ev::SetInteractable(snsButton, canShare);
  ev::BindButton(tryButton, [this] { GoTry(); });
  ev::BindButton(topButton, [this] { GoTop(); });
  ev::BindButton(upButton, [this] { GoUp(); });
  ev::BindButton(downButton, [this] { GoDown(); });

  recordNum = total;
  // The tips after the first race open over the first ranking that follows one.
  if (afterRace && !GamePlayerPrefs::IsSawTutorialTips(static_cast<int>(TipsGroup::Tips_0010)))
    GameEventManager::Instance().Add(std::make_shared<TutorialTips0010Event>(GameEventSceneType::Race));
  UpdateRankingButtons();
}

void EventView::BuildRankingList(const std::optional<Ranking>& ranking) {
  if (!ranking || ranking->rankingList.empty()) {
    if (currentPage == 0) ev::SetShown(noRecord, true);
    return;
  }
  ev::SetShown(noRecord, false);
  glm::vec2 size{1300.0f, 150.0f};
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

int EventView::LastPage() const {
  return std::max(0, static_cast<int>(std::ceil(static_cast<double>(recordNum) / LINES)) - 1);
}

void EventView::UpdateRankingButtons() {
  const int last = LastPage();
  currentPage = std::clamp(currentPage, 0, last);
  ev::SetInteractable(upButton, currentPage > 0);
  ev::SetInteractable(topButton, currentPage > 0);
  ev::SetInteractable(downButton, currentPage < last);
}

void EventView::ChangePage(int page) {
  currentPage = page;
  UpdateRankingButtons();
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  RequestPage();
}

void EventView::GoTop() {
  ChangePage(0);
}
void EventView::GoUp() {
  ChangePage(currentPage - 1);
}
void EventView::GoDown() {
  ChangePage(currentPage + 1);
}

void EventView::Close() {
  if (onClose) onClose();
  UIViewManager::Instance().RemoveView(this);
}

void EventView::Share() {
  if (canShare) SnsUtility::OpenSns(courseData.courseId, bestRecord);
}

void EventView::GoTry() {
  // Judged again at the press: the event may have closed while the screen was open.
  ShowPeriod();
  if (!CanTry()) {
    if (closedText != nullptr)
      Utility::ShowOkMessage(Localize("event_info_0002"), closedText->text(), nullptr);
    return;
  }
  // The table's own record: the race keeps a pointer to it beyond this view's life.
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(courseData.courseId);
  RaceData raceData;
  raceData.isVS = false;
  raceData.ghostUserId = 0;
  raceData.trackSceneName = course->sceneName;
  raceData.courseData = course;
  Utility::courseData = course;
  auto scene = std::make_shared<RaceScene>();
  scene->Setup(std::move(raceData));
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, false);
}

}  // namespace game
