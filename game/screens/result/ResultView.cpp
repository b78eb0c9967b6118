#include "game/screens/result/ResultView.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/Constants.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterMissionCollection.h"
#include "game/events/RequestReviewEvent.h"
#include "game/race/RaceData.h"
#include "game/race/RaceReward.h"
#include "game/race/RaceScene.h"
#include "game/screens/result/NewBestCelebration.h"
#include "game/screens/result/ResultMedal.h"
#include "game/screens/result/ResultSplits.h"
#include "game/services/AdsUtility.h"
#include "game/services/SnsUtility.h"
#include "game/services/Utility.h"

namespace game {

namespace {

constexpr float COUNT_UP_TIME = 0.5f;
constexpr float POP_IN_TIME = 0.6f;
constexpr float MEDAL_DELAY = 0.5f;
constexpr float MEDAL_STAMP_TIME = 0.45f;

std::string DecimalText(float value) {
  // 1.2, 1.5, 2: plain decimal without trailing zeros.
  std::string text = fmt::format("{:.2f}", value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void ResultView::Bind(engine::LayoutBinder& b) {
  panel_ = b.Require<engine::RectTransform>("Panel", "RectTransform");
  courseNameText = b.Require<UIText>("Panel/Header/CourseName", "UIText");
  bestTimeTitleText = b.Require<UIText>("Panel/Times/BestTimeTitle", "UIText");
  bestTimeText = b.Require<UIText>("Panel/Times/BestTime", "UIText");
  currentTimeTitleText = b.Require<UIText>("Panel/Times/CurrentTimeTitle", "UIText");
  currentTimeText = b.Require<UIText>("Panel/Times/CurrentTime", "UIText");
  if (auto* mark = b.Require<engine::RectTransform>("Panel/Times/NewMark", "RectTransform"))
    newMark = mark->gameObject();
  newMarkText = b.Require<UIText>("Panel/Times/NewMark/Text", "UIText");
  scoreTitleText = b.Require<UIText>("Panel/Coins/ScoreTitle", "UIText");
  scoreValue = b.Require<UIText>("Panel/Coins/Score", "UIText");
  difficultyTitleText = b.Require<UIText>("Panel/Coins/DifficultyTitle", "UIText");
  bonusValueText = b.Require<UIText>("Panel/Coins/Bonus", "UIText");
  getCoinTitleText = b.Require<UIText>("Panel/Coins/GetCoinTitle", "UIText");
  coinValue = b.Require<UIText>("Panel/Coins/CoinBox/CoinValue", "UIText");
  snsDesciptionText = b.Require<UIText>("Panel/Share/Description", "UIText");
  snsButtonText = b.Require<UIText>("Panel/Share/Label", "UIText");
  copyButton = b.Require<CustomButton>("Panel/Share/CopyButton", "CustomButton");
  copyButtonText = b.Require<UIText>("Panel/Share/CopyButton/Label", "UIText");
  facebookButton = b.Require<CustomButton>("Panel/Share/FacebookButton", "CustomButton");
  instagramButton = b.Require<CustomButton>("Panel/Share/InstagramButton", "CustomButton");
  lineButton = b.Require<CustomButton>("Panel/Share/LineButton", "CustomButton");
  twitterButton = b.Require<CustomButton>("Panel/Share/TwitterButton", "CustomButton");
  nextButton = b.Require<CustomButton>("Panel/Buttons/NextButton", "CustomButton");
  nextButtonText = b.Require<UIText>("Panel/Buttons/NextButton/Label", "UIText");
  closeButton = b.Require<CustomButton>("Panel/Buttons/CloseButton", "CustomButton");
  closeButtonText = b.Require<UIText>("Panel/Buttons/CloseButton/Label", "UIText");
}

void ResultView::Awake() {
  SetSortOrder(UIViewSortOrder::RACE_RESULT);
}

void ResultView::BindButton(CustomButton* button, void (ResultView::*handler)()) {
  engine::Ref<ResultView> self(this);
  button->onClickAction.emplace(
      [self, handler] {
        if (ResultView* view = self.get()) (view->*handler)();
      },
      ButtonSE::OK, 1.0f);
}

void ResultView::Init(int, const CourseData& data, std::function<void()> close) {
  courseData = data;
  onClose = std::move(close);
  trackName = Localize(courseData.courseName);
  courseNameText->setText(trackName);

  bestTimeTitleText->setText(Localize("ranking_info_0007"));
  currentTimeTitleText->setText(Localize("race_result_current_time_title"));
  scoreTitleText->setText(Localize("race_result_score_title"));
  difficultyTitleText->setText(Localize("race_result_difficulty_title"));
  getCoinTitleText->setText(Localize("race_result_get_coin_title"));
  snsDesciptionText->setText(Localize("race_result_sns_desc"));
  snsButtonText->setText(Localize("sns_button"));
  closeButtonText->setText(Localize("close_button"));
  nextButtonText->setText(Localize("next_race_button"));
  copyButtonText->setText(Localize("copy_button"));
  newMarkText->setText(Localize("race_result_new"));

  const std::string id = CourseData::TrackName(courseData.courseId);
  currentTimeText->setText(GamePlayerPrefs::GetString(GamePlayerPrefs::CurrentTrackKey(id), ""));
  record = GamePlayerPrefs::GetFloat(GamePlayerPrefs::BestTrackKey(id), 0.0f);
  bestRecord = Utility::GetTimeString(record);
  bestTimeText->setText(bestRecord);
  userName = GamePlayerPrefs::GetUserName();
  // The run just raced is the best exactly when its time text is the best time's.
  newMark->SetActive(GamePlayerPrefs::HasKey(GamePlayerPrefs::BestTrackKey(id)) &&
                     currentTimeText->text() == bestRecord);
  // A new best is cheered over the screen while the result goes on beneath it, never holding it up.
  if (newMark->activeSelf())
    celebration_ = NewBestCelebration::Play(*gameObject(),
                                            bestTimeText->gameObject()->GetComponent<engine::RectTransform>(),
                                            newMark->GetComponent<engine::RectTransform>());

  BindButton(closeButton, &ResultView::Close);
  BindButton(nextButton, &ResultView::Next);
  BindButton(copyButton, &ResultView::Copy);
  BindButton(facebookButton, &ResultView::OpenFacebook);
  BindButton(instagramButton, &ResultView::OpenInstagram);
  BindButton(lineButton, &ResultView::OpenLine);
  BindButton(twitterButton, &ResultView::OpenTwitter);

  scoreValue->setText(std::to_string(Constants::COIN_RACE_REWARD));
  bonusValueText->setText(DecimalText(Utility::GetDifficultyBonus(courseData.grade)));
  SetCoinValue(0);
  ResultSplits::Fill(*gameObject());
  if (engine::RectTransform* medal = ResultMedal::Fill(*gameObject(), courseData.courseId,
                                                       ResultMedal::RunSeconds(currentTimeText->text()))) {
    // Stamped on once the panel stands.
    medal->setScale({0.0f, 0.0f});
    StartSequence(StampMedal(medal));
  }

  Activate(false);
  // The panel pops in while the first second of the sequence passes.
  panel_->setScale({0.0f, 0.0f});
  StartSequence(engine::Tween::Scale(panel_, {1.0f, 1.0f}, POP_IN_TIME, engine::Ease::OutElastic));
  StartSequence(ResultSequence());
}

engine::Sequence ResultView::StampMedal(engine::RectTransform* medal) {
  co_await engine::Wait(MEDAL_DELAY);
  co_await engine::Tween::Scale(medal, {1.0f, 1.0f}, MEDAL_STAMP_TIME, engine::Ease::OutBack);
}

void ResultView::Activate(bool flag) {
  active_ = flag;
  for (CustomButton* button :
       {copyButton, closeButton, nextButton, facebookButton, instagramButton, lineButton, twitterButton})
    button->interactable = flag;
}

void ResultView::SetCoinValue(int value) {
  coinValue->setText(std::to_string(value));
}

engine::Sequence ResultView::CountCoins(int from, int to) {
  engine::Ref<ResultView> self(this);
  engine::Sequence count = engine::Tween::Value(static_cast<float>(from), static_cast<float>(to),
                                                COUNT_UP_TIME, engine::Ease::InOutQuad, [self](float v) {
                                                  if (ResultView* view = self.get())
                                                    view->SetCoinValue(static_cast<int>(std::trunc(v)));
                                                });
  co_await count;
  SetCoinValue(to);
}

void ResultView::ShowBonus(std::function<void()> onGet, std::function<void()> onCancel) {
  bonusValue = 2;
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) {
    if (onCancel) onCancel();
    return;
  }
  const std::string title = fmt::format(fmt::runtime(Localize("race_result_coin_bonus_0001")), bonusValue);
  // The skip and failure notices that may follow carry this offer's title.
  AdsUtility::popupTitle = title;
  popup->Init(title,
              fmt::format(fmt::runtime(Localize("ads_race_result_0001")), bonusValue) + "\n" +
                  Localize("ads_race_result_0002"),
              std::move(onGet), std::move(onCancel));
  popup->SetYesNo();
  popup->SetTextAlign(PopupView::Layout::Center);
}

void ResultView::ShowAds(std::function<void()> onFinish, std::function<void()> onSkip) {
  AdsUtility::ShowAds(std::move(onFinish), std::move(onSkip));
}

void ResultView::GetBonus(std::function<void()> onFinish) {
  const int bonus = Utility::GetBonusRewardCoin(getCoin, bonusValue);
  RaceReward::Pay(bonus);
  engine::Ref<ResultView> self(this);
  auto counted = [](engine::Sequence count, std::function<void()> done) -> engine::Sequence {
    co_await count;
    if (done) done();
  };
  StartSequence(counted(CountCoins(getCoin, getCoin + bonus), std::move(onFinish)));
}

engine::Sequence ResultView::ResultSequence() {
  engine::Ref<ResultView> self(this);
  co_await engine::Wait(1.0f);

  step_ = Step::Reward;
  getCoin = Utility::GetRaceRewardCoin(courseData.grade);
  // Paid here once; the race recorded it as owed with its time, and this write settles that.
  RaceReward::Pay(getCoin);
  engine::Sequence count = CountCoins(0, getCoin);
  co_await count;
  co_await engine::Wait(0.5f);

  step_ = Step::BonusOffer;
  auto answered = std::make_shared<bool>(false);
  auto taken = std::make_shared<bool>(false);
  ShowBonus(
      [answered, taken] {
        *taken = true;
        *answered = true;
      },
      [answered] { *answered = true; });
  auto answer = engine::WaitUntil([answered] { return *answered; });
  co_await answer;
  co_await engine::Wait(0.1f);

  if (*taken) {
    step_ = Step::Video;
    auto outcome = std::make_shared<VideoOutcome>(VideoOutcome::Waiting);
    const int bonus = Utility::GetBonusRewardCoin(getCoin, bonusValue);
    ShowAds(
        [outcome, bonus] {
          // Earned from this moment: owed at once, so a kill before it is counted cannot lose it.
          if (*outcome != VideoOutcome::Waiting) return;
          RaceReward::Owe(bonus);
          *outcome = VideoOutcome::Watched;
        },
        [outcome] {
          if (*outcome == VideoOutcome::Waiting) *outcome = VideoOutcome::NotWatched;
        });
    auto reported = engine::WaitUntil([outcome] { return *outcome != VideoOutcome::Waiting; });
    co_await reported;
    if (*outcome == VideoOutcome::Watched) {
      co_await engine::Wait(0.1f);
      auto counted = std::make_shared<bool>(false);
      GetBonus([counted] { *counted = true; });
      auto bonusCounted = engine::WaitUntil([counted] { return *counted; });
      co_await bonusCounted;
      co_await engine::Wait(0.5f);
    } else {
      auto closed = std::make_shared<bool>(false);
      AdsUtility::ShowFailedAds([closed] { *closed = true; });
      auto noticeClosed = engine::WaitUntil([closed] { return *closed; });
      co_await noticeClosed;
    }
  }

  step_ = Step::Missions;
  const std::vector<int> cleared = GameDataManager::Instance().clearedMissionJust;
  const MasterMissionCollection* missions = DataManager::Instance().MasterMissionCollection();
  for (int id : cleared) {
    const MasterMission* mission = missions != nullptr ? missions->Get(id) : nullptr;
    if (mission == nullptr) continue;
    auto ok = std::make_shared<bool>(false);
    Utility::ShowOkMessage(
        Localize("course_mission_title"),
        fmt::format(fmt::runtime(Localize("course_mission_clear")),
                    Utility::GetTimeSimpleString(static_cast<float>(mission->time)), mission->reward),
        [ok] { *ok = true; });
    auto pressed = engine::WaitUntil([ok] { return *ok; });
    co_await pressed;
    co_await engine::Wait(0.2f);
  }

  step_ = Step::Review;
  auto reviewed = std::make_shared<bool>(false);
  auto review =
      std::make_shared<RequestReviewEvent>(GameEventSceneType::Race, [reviewed] { *reviewed = true; });
  GameEventManager::Instance().Add(review);
  // The queue runs it at once, or after a race event that is still running. A held queue, or a result
  // shown outside a race, would never run it: the review is then not asked this time, rather than the
  // result never letting the player go.
  auto reviewDone = engine::WaitUntil([reviewed, review] {
    const GameEventManager& queue = GameEventManager::Instance();
    return *reviewed || review->IsFinish() || queue.IsSuspended() ||
           queue.GetCurrentSceneType() != GameEventSceneType::Race;
  });
  co_await reviewDone;
  if (!review->IsFinish()) GameEventManager::Instance().Remove(review);

  step_ = Step::Done;
  Activate(true);
}

void ResultView::Close() {
  // This view goes at once; what it still has to do is taken off it first.
  std::function<void()> close = std::move(onClose);
  onClose = nullptr;
  if (close) close();
  UIViewManager::Instance().RemoveView(this);
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
}

void ResultView::Next() {
  const CourseData* next = DataManager::Instance().courseDataTable.GetNext(courseData.courseId);
  if (next == nullptr) return;
  RaceData race;
  race.isVS = false;
  race.ghostUserId = 0;
  race.trackSceneName = next->sceneName;
  race.courseData = next;
  // The course list opens on the course raced last.
  Utility::courseData = next;
  auto scene = std::make_shared<RaceScene>();
  scene->Setup(std::move(race));
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, false);
}

void ResultView::Copy() {
  SnsUtility::CopyRecord(courseData.courseId, bestRecord);
}

void ResultView::OpenFacebook() {
  SnsUtility::OpenFacebook(courseData.courseId, bestRecord);
}

void ResultView::OpenInstagram() {
  SnsUtility::OpenSns(courseData.courseId, bestRecord);
}

void ResultView::OpenLine() {
  SnsUtility::OpenLine(courseData.courseId, bestRecord);
}

void ResultView::OpenTwitter() {
  SnsUtility::OpenTwitter(courseData.courseId, bestRecord);
}

}  // namespace game
