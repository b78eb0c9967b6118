#include "game/race/Main.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeView.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/GhostDownload.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "game/race/BoostButton.h"
#include "game/race/ControllerPanel.h"
#include "game/race/MowerRig.h"
#include "game/race/Point.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceReward.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "game/race/SpeedFeel.h"
#include "game/server/TuningJson.h"
#include "game/server/VSResult.h"
#include "game/services/Utility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sim/mower/StepMath.h"

namespace game {

namespace {

constexpr float ANNOUNCE_POP_TIME = 0.3f;
constexpr float RESULT_FONT_SIZE = 96.0f;
constexpr float LOADING_FONT_SIZE = 42.0f;
constexpr int GHOST_OPTION_OWN = 1;
constexpr int GHOST_OPTION_AUTO = 2;
constexpr int GHOST_OPTION_TOP = 3;
constexpr int GHOST_OPTION_CHALLENGE = 4;
// Just above the iris wipe, below the result screen.
constexpr int RESULT_BACKGROUND_ORDER = 5001;

// The screens after the race take the course by reference; a race set up without a table record (a
// course check) hands them an empty one.
const CourseData& CourseOf(const RaceData& data) {
  static const CourseData none;
  return data.courseData != nullptr ? *data.courseData : none;
}

// Removes every occurrence, so "Track0001" becomes "0001". The search starts from the front again
// after each cut, which also catches a "Track" formed by the joined ends. The result is the name
// used for ghost requests, preference keys and uploads.
std::string WithoutTrack(std::string name) {
  for (size_t at = name.find("Track"); at != std::string::npos; at = name.find("Track")) name.erase(at, 5);
  return name;
}

void SetShown(engine::Component* c, bool shown) {
  if (c != nullptr) c->gameObject()->SetActive(shown);
}

}  // namespace

// Moves the grass-cut subscription to the new mower. The old one is dropped first, otherwise cuts
// by the earlier mower would still add to the score. Null is allowed and just leaves the race
// without a mower. The callback holds a Ref and does nothing if the race can no longer be reached.
void Main::SetMower(LawnMower* lawnMower) {
  if (LawnMower* old = listenedMower_.get()) old->grassCut.Unsubscribe(grassCutToken_);
  mower = lawnMower;
  listenedMower_ = lawnMower;
  grassCutToken_ = 0;
  if (lawnMower == nullptr) return;
  engine::Ref<Main> self(this);
  grassCutToken_ = lawnMower->grassCut.Subscribe([self] {
    if (Main* race = self.get()) race->AddScore();
  });
}

void Main::OnDestroy() {
  if (LawnMower* m = listenedMower_.get()) m->grassCut.Unsubscribe(grassCutToken_);
  UnsubscribeOnline();
}

void Main::UnsubscribeOnline() {
  if (resultToken_ != 0)
    if (VSRaceManager* vs = VSRaceManager::Instance()) vs->onResult.Unsubscribe(resultToken_);
  if (playerLeftToken_ != 0)
    if (RoomSessionManager* session = RoomSessionManager::Instance())
      session->onPlayerLeft.Unsubscribe(playerLeftToken_);
  resultToken_ = playerLeftToken_ = 0;
}

void Main::SetReplayMover(ReplayMower* ghost) {
  replayMower = ghost;
}

// Decides whether a ghost is fetched and whether this run is recorded, saved and sent with the
// record.
bool Main::IsGhostRace() const {
  return gameType == GameType::TimeAttackGhost && !raceData.isVS;
}

void Main::Init(const RaceData& data, std::function<void()> finishSetup) {
  raceData = data;
  onFinishSetup = std::move(finishSetup);
  raceState = RaceState::WaitForStart;
  ready = true;
  trackName = WithoutTrack(raceData.trackSceneName);
  if (raceData.isVS) {
    UnsubscribeOnline();
    engine::Ref<Main> self(this);
    if (VSRaceManager* vs = VSRaceManager::Instance())
      resultToken_ = vs->onResult.Subscribe([self](int rank) {
        if (Main* m = self.get()) m->OnRankKnown(rank);
      });
    if (RoomSessionManager* session = RoomSessionManager::Instance())
      playerLeftToken_ = session->onPlayerLeft.Subscribe([self](const room::Player&) {
        if (Main* m = self.get()) m->OnOpponentLeft();
      });
  }
  if (!raceData.isVS && raceData.courseData != nullptr) {
    startPos = raceData.courseData->postion;
    // The heading is a turn about the up axis alone, built as the server builds it to re-drive the run.
    startRot = sim::YawRotation(raceData.courseData->rotation.y);
  }
  if (gameType == GameType::CutAll) {
    InitCutAll();
  } else {
    InitTimeAttack();
  }
}

void Main::PlaceAtStart(engine::Component* c) {
  if (c == nullptr) return;
  c->transform().setPosition(startPos);
  c->transform().setRotation(startRot);
}

// Called twice per set-up: first to clear the old display, then from StartStage once the grass has
// been counted, so that the score shows its real maximum.
void Main::ResetTexts(bool showTime) {
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  SetShown(view->startText, false);
  if (showTime) SetTime();
  view->SetScore(score, scoreMax);
  if (view->controllerPanel != nullptr && view->controllerPanel->boostButton != nullptr)
    view->controllerPanel->boostButton->Set(0.0f);
}

void Main::SetupMower() {
  LawnMower* m = mower.get();
  if (m == nullptr) return;
  if (!raceData.isVS) m->PlaceAtStart(startPos, startRot);
  m->isStop = true;
}

void Main::InitTimeAttack() {
  score = 0;
  scoreMax = 0;
  if (Point* p = point.get()) p->maxLap = raceData.GetLapCount();
  playing = false;
  ResetTexts(true);
  if (!raceData.isVS) PlaceAtStart(replayMower.get());
  SetupMower();
  if (Point* p = point.get()) {
    p->Init();
    engine::Ref<Main> race(this);
    p->onPass = [race](int lap) {
      if (Main* r = race.get()) r->OnPass(lap);
    };
  }
  if (LawnMower* m = mower.get())
    inputRecorder_.Start(*m, raceData.trackSceneName.empty() ? "Track" + trackName : raceData.trackSceneName);
  time = 0.0f;
  totalTime = 0.0f;
  frameCount = 0;
  lapRecords = {0.0f, 0.0f, 0.0f};
  StartSequence(StartStage());
}

void Main::InitCutAll() {
  gameType = GameType::CutAll;
  // A first value for the display; StartStage replaces it with the stage's own timeLimit once the
  // field is built.
  time = Stage::TIME_LIMIT;
  score = 0;
  scoreMax = 0;
  playing = false;
  ResetTexts(true);
  // A cut-all course drives the same mower as a time attack: the motion model cannot run without it.
  SetupMower();
  if (!raceData.isVS) PlaceAtStart(replayMower.get());
  if (Point* p = point.get()) p->Init();
  StartSequence(StartStage());
}

// Starts the download and returns at once. StartStage later waits for ghostLoaded_, so every path
// has to set it, including those with no ghost to fetch; a path that did not would hold the
// loading screen forever.
void Main::RequestGhost() {
  ghostLoaded_ = false;
  ghostList_.reset();
  if (!IsGhostRace() || !replayMower) {
    ghostLoaded_ = true;
    return;
  }
  engine::Ref<Main> self(this);
  // Builds the callback for a request. With ownMessages the race also takes the player's own
  // stored messages; fallbackName stands in when the run carries no name.
  auto take = [self](bool ownMessages, const std::string& fallbackName) {
    return [self, ownMessages, fallbackName](std::optional<GhostDownload::Run> run) {
      Main* c = self.get();
      if (c == nullptr) return;
      // Set before the check for a run, so a download that brings nothing still lets the race
      // start, with ghostList_ left empty.
      c->ghostLoaded_ = true;
      if (!run) return;
      std::vector<ReplayData> list;
      list.reserve(run->samples.size());
      for (const auto& s : run->samples)
        list.push_back({s.time, s.frame, {s.x, s.y, s.z}, s.angleY, s.status});
      c->ghostList_ = std::move(list);
      c->ghostName_ = run->name.empty() ? fallbackName : run->name;
      if (ReplayMower* ghost = c->replayMower.get()) {
        ghost->SetName(c->ghostName_);
        ghost->Attach(run->attachmentId);
      }
      if (ownMessages)
        c->raceData.messageSet =
            GetMessage::MessageSet(GamePlayerPrefs::GetString(GamePlayerPrefs::BEFORE_START_MESSAGE_KEY, ""),
                                   GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, ""),
                                   GamePlayerPrefs::GetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, ""));
    };
  };
  // A challenge names its opponent, so it goes ahead of the player's ghost option.
  if (raceData.isChallenge) {
    GhostDownload::Request(raceData.ghostUserId, trackName, GHOST_OPTION_CHALLENGE,
                           take(true, raceData.ghostUserName));
    return;
  }
  // The top ghost is asked for with user id 0, the player's own with the player's id, and the
  // automatic one with the id from the race data. An option outside these makes no request and
  // counts as loaded.
  switch (GamePlayerPrefs::GetGhostOption()) {
    case GHOST_OPTION_TOP:
      GhostDownload::Request(0, trackName, GHOST_OPTION_TOP, take(false, raceData.ghostUserName));
      break;
    case GHOST_OPTION_AUTO:
      GhostDownload::Request(raceData.ghostUserId, trackName, GHOST_OPTION_AUTO,
                             take(false, raceData.ghostUserName));
      break;
    case GHOST_OPTION_OWN:
      GhostDownload::Request(GamePlayerPrefs::GetUserId(), trackName, GHOST_OPTION_OWN, take(true, ""));
      break;
    default:
      ghostLoaded_ = true;
      break;
  }
}

engine::Sequence Main::StartStage() {
  RequestGhost();
  SetInteractive(false);
  ShowLoading(Localize("race_prepare_0001"), LOADING_FONT_SIZE);
  Stage* field = stage.get();
  if (field == nullptr) co_return;
  engine::Ref<Main> self(this);
  // Awaited values are named: this compiler destroys temporaries of a co_await expression twice.
  Stage::ProgressReporter progress = [self](int percent) {
    if (Main* c = self.get())
      c->ShowLoading(fmt::format(fmt::runtime(Localize("race_prepare_0002")), percent), LOADING_FONT_SIZE);
  };
  engine::Sequence build = field->BuildFieldsSequence(glm::vec3(0.5f, 0.0f, 0.5f), field->width,
                                                      field->height, field->size, progress);
  co_await build;
  scoreMax = field->grassCount;
  time = gameType == GameType::CutAll ? field->timeLimit : 0.0f;
  ResetTexts(false);
  ShowLoading(fmt::format(fmt::runtime(Localize("race_prepare_0002")), 100), LOADING_FONT_SIZE);
  co_await engine::Wait(1.0f);
  HideLoading();
  if (RaceView* view = raceView.get())
    if (UIText* text = view->resultText()) {
      text->fontSize = RESULT_FONT_SIZE;
      text->alignment = engine::Text::Anchor::MiddleCenter;
    }
  auto ghostReady = engine::WaitUntil([this] { return ghostLoaded_; });
  co_await ghostReady;
  if (IsGhostRace()) {
    ReplayMower* ghost = replayMower.get();
    if (ghost != nullptr && mower) ghost->transform().setPosition(mower->transform().position());
    // Every ghost race records afresh, with or without a run to race.
    ReplayManager::Instance().Init(mower.get(), ghost, ghostList_ ? &*ghostList_ : nullptr);
    const int display = GamePlayerPrefs::GetInt(GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 0);
    if (ghost != nullptr) {
      if (display == 2) ghost->SetName(ghostName_);
      if (display == 1) ghost->SetName(GamePlayerPrefs::GetUserName());
    }
  }
  // Free what loading the course left behind before the count-down, spread over the last frames so no
  // single frame stalls.
  engine::Resources::UnloadUnusedAssets();
  engine::Resources::UnloadUnusedAssets();
  for (int i = 0; i < 5; ++i) {
    co_await engine::NextFrame();
    engine::Resources::UnloadUnusedAssets();
  }
  co_await engine::NextFrame();
  setupFinished_ = true;
  if (onFinishSetup) onFinishSetup();
}

void Main::StartCountDown(bool isVs, double vsStartTime) {
  // Online races count towards the room's shared start moment; every other race counts locally.
  if (isVs) {
    // The host fixes the start once; a repeated announcement changes nothing.
    if (vsStartKnown_) return;
    vsStartKnown_ = true;
    vsStartTime_ = vsStartTime;
    countDown_ = StartSequence(StartVSCountDown(vsStartTime));
    return;
  }
  countDown_ = StartSequence(CountDown());
}

engine::Sequence Main::StartVSCountDown(double startTime) {
  RaceView* view = raceView.get();
  if (view != nullptr) {
    SetShown(view->startText, true);
    if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  }
  SetTime();
  ShowAnnouncement("Ready?");
  VSRaceManager* vs = VSRaceManager::Instance();
  auto remaining = [vs, startTime] { return vs != nullptr ? startTime - vs->GetTime() : 0.0; };
  // "Ready?" stands until three seconds are left, then the seconds count on the shared clock.
  if (remaining() - 3.0 > 0.0) {
    auto ready = engine::WaitUntil([remaining] { return remaining() <= 3.0; });
    co_await ready;
  }
  int shown = -1;
  while (remaining() > 0.0) {
    const int seconds = static_cast<int>(std::ceil(remaining()));
    if (seconds != shown) {
      shown = seconds;
      ShowAnnouncement(std::to_string(seconds));
    }
    co_await engine::NextFrame();
  }
  ShowAnnouncement("Go!");
  if (vs != nullptr) vs->GoOtherMower();
  StartRace();
  SetInteractive(true);
  HideLoading();
  co_await engine::Wait(1.0f);
  HideResultAndStart();
  co_await engine::Wait(5.0f);
  if (VSRaceManager* manager = VSRaceManager::Instance()) manager->HideMessageOtherMower();
}

void Main::SetResult(int result) {
  if (!raceData.isVS || finishInputName) return;
  finishInputName = true;
  vsResult_ = result;
  HideResultAndStart();
  const bool win = result == 0;
  if (RaceResultPerformanceView* banner = raceResultPerformanceView.get()) {
    banner->Show();
    banner->ShowWinLose(win);
  }
  if (win) GamePlayerPrefs::AddVSWin();
  VSResult::Update(GamePlayerPrefs::GetUserId(), win);
}

bool Main::OpponentRecorded() const {
  const VSRaceManager* vs = VSRaceManager::Instance();
  if (vs == nullptr) return false;
  const int own = GamePlayerPrefs::GetUserId();
  for (const auto& [userId, time] : vs->recordDictionary)
    if (userId != own) return true;
  return false;
}

void Main::OnRankKnown(int rank) {
  // The first finish alone ranks first on its own side only until the other finish arrives; the
  // decision waits for both (or for the opponent's leaving, or the end of the wait).
  pendingRank_ = rank;
  if (OpponentRecorded()) SetResult(rank);
}

void Main::OnOpponentLeft() {
  if (!raceData.isVS || finishInputName || endFinished_) return;
  VSRaceManager* vs = VSRaceManager::Instance();
  // An opponent that finished and went back to its lobby: this race runs on to its own finish.
  if (vs != nullptr && OpponentRecorded()) return;
  if (!vsStartKnown_) {
    // Gone before the start was fixed: no race, no fee, back to the lobby with a word.
    RaceScene::onlineNotice = "vs_connect_lost";
    RaceScene::GoBack(raceData);
    return;
  }
  // Gone mid-race: the one still racing wins, and the race ends here. The leaver's mower goes with
  // them rather than standing on the course where its last update left it.
  if (vs != nullptr)
    for (const engine::Ref<LawnMower>& other : vs->otherMowerList)
      if (LawnMower* mower = other.get()) mower->gameObject()->SetActive(false);
  SetResult(0);
  if (!endStarted_) {
    playing = false;
    raceState = RaceState::Goal;
    StartSequence(EndStage());
  }
}

// Leaving WaitForStart starts the time attack clocks, playing enables the end and pause checks,
// and clearing isStop lets the mower move.
void Main::StartRace() {
  raceState = RaceState::Driving;
  playing = true;
  if (LawnMower* m = mower.get()) m->isStop = false;
}

// Starts the label at zero scale and sets announceTime_ to 0, which arms StepAnnouncement. A new
// text during a running pop simply starts the pop again.
void Main::ShowAnnouncement(const std::string& text) {
  RaceView* view = raceView.get();
  if (view == nullptr || view->startText == nullptr) return;
  UIText* label = view->startText;
  label->gameObject()->SetActive(true);
  label->setText(text);
  if (auto* rect = label->gameObject()->GetComponent<engine::RectTransform>()) rect->setScale({0.0f, 0.0f});
  announceTime_ = 0.0f;
}

void Main::StepAnnouncement(float dt) {
  // Each announcement pops from nothing to full size with an elastic overshoot.
  if (announceTime_ < 0.0f) return;
  RaceView* view = raceView.get();
  if (view == nullptr || view->startText == nullptr) return;
  // The clamp makes the last step land exactly on the end of the curve: at 0.25 s a frame of 0.1 s
  // gives 0.3, so the curve is evaluated at 1. After that announceTime_ becomes -1, which marks
  // that no pop is running.
  announceTime_ = std::min(announceTime_ + dt, ANNOUNCE_POP_TIME);
  const float k = engine::Evaluate(engine::Ease::InOutElastic, announceTime_ / ANNOUNCE_POP_TIME);
  if (auto* rect = view->startText->gameObject()->GetComponent<engine::RectTransform>())
    rect->setScale({k, k});
  if (announceTime_ >= ANNOUNCE_POP_TIME) announceTime_ = -1.0f;
}

// "Ready?" and the three numbers last one second each, so the race starts four seconds in,
// together with "Go!". The sequence runs on into the race: it clears the text one second after the
// start and the ghost's message five seconds later.
engine::Sequence Main::CountDown() {
  RaceView* view = raceView.get();
  if (view != nullptr) {
    SetShown(view->startText, true);
    if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  }
  SetTime();
  ShowAnnouncement("Ready?");
  co_await engine::Wait(1.0f);
  for (const char* n : {"3", "2", "1"}) {
    ShowAnnouncement(n);
    co_await engine::Wait(1.0f);
  }
  ShowAnnouncement("Go!");
  // The mower is released before input is enabled, both in the same step, so the controls never
  // act on a halted mower.
  StartRace();
  SetInteractive(true);
  HideLoading();
  co_await engine::Wait(1.0f);
  HideResultAndStart();
  co_await engine::Wait(5.0f);
  if (ReplayMower* ghost = replayMower.get()) ghost->HideMessage();
}

void Main::Update() {
  if (!ready) return;
  StepAnnouncement(engine::Time::deltaTime());
  LawnMower* m = mower.get();
  RaceView* view = raceView.get();
  // Energy grass fills the gauge without a cut, so the gauge follows the mower every frame.
  if (m != nullptr && view != nullptr && (score != shownScore_ || m->boostGrassCount != shownBoostCount_)) {
    shownScore_ = score;
    shownBoostCount_ = m->boostGrassCount;
    view->SetScore(score, scoreMax);
    if (view->controllerPanel != nullptr && view->controllerPanel->boostButton != nullptr)
      view->controllerPanel->boostButton->Set(m->GetBoostRatio());
  }
  UpdateSpeed();
  if (gameType == GameType::CutAll) {
    UpdateCutAll();
  } else {
    UpdateTimeAttack();
  }
}

// Smooths the display by averaging the last shown value with the current speed. From 0 with a
// steady speed of 10 the values are 5, 7.5 and 8.75. The smoothing works per frame, so it settles
// sooner at a higher frame rate.
void Main::UpdateSpeed() {
  const LawnMower* m = mower.get();
  RaceView* view = raceView.get();
  if (m == nullptr || view == nullptr || view->velocityText == nullptr) return;
  const float shown = (prev + m->speed) * 0.5f;
  view->velocityText->setText(fmt::format("{} km/h", SpeedFeel::Kmh(shown)));
  prev = shown;
}

void Main::UpdateTimeAttack() {
  const float dt = engine::Time::deltaTime();
  // Tests raceState and not playing, so the clocks and the ghost update go on after the goal while
  // the end sequence runs. The result is not affected, as it is summed from the stored laps.
  if (raceState != RaceState::WaitForStart) {
    time += dt;
    totalTime += dt;
    frameCount += 1;
    if (IsGhostRace()) ReplayManager::Instance().Update(frameCount, totalTime);
  }
  if (!playing) return;
  SetTime();
  if (const Point* p = point.get(); p != nullptr && p->passedGoal) {
    // The state changes before BeginEnd, which clears playing and so keeps this branch from
    // running again.
    raceState = RaceState::Goal;
    BeginEnd();
    return;
  }
  if (PauseKeyPressed())
    if (RaceView* view = raceView.get()) view->Pause();
}

// Counts down, and ends at zero or when all grass is cut, whichever comes first. Time is tested
// first, so if both happen in one frame the race ends by time.
void Main::UpdateCutAll() {
  if (!playing) return;
  time -= engine::Time::deltaTime();
  if (time <= 0.0f) {
    // Set to zero before SetTime, so that the display never shows a negative time.
    time = 0.0f;
    BeginEnd();
    SetTime();
    return;
  }
  SetTime();
  if (score >= scoreMax) {
    BeginEnd();
    return;
  }
  if (PauseKeyPressed())
    if (RaceView* view = raceView.get()) view->Pause();
}

// Clearing playing first stops the checks in both update methods, so EndStage is started once per
// race.
void Main::BeginEnd() {
  playing = false;
  StartSequence(EndStage());
}

bool Main::PauseKeyPressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::M) ||
         engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
         engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
}

// In a time attack both clocks stop changing on screen once the last lap is done. With maxLap 3,
// laps 0, 1 and 2 are shown, and when currentLap reaches 3 the last values stay.
void Main::SetTime() {
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  if (gameType == GameType::CutAll) {
    // A cut-all race shows one clock: the time left.
    view->SetTotalTime(time);
    return;
  }
  const Point* p = point.get();
  if (p != nullptr && p->currentLap >= p->maxLap) return;
  view->SetTime(p ? p->currentLap : 0, time);
  view->SetTotalTime(totalTime);
}

// Called by the mower's grass-cut event, once per cut. The score counts even without a view; with
// one, shownScore_ is updated so that Update does not draw the same score again.
void Main::AddScore() {
  score += 1;
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  view->SetScore(score, scoreMax);
  shownScore_ = score;
  if (const LawnMower* m = mower.get())
    if (view->controllerPanel != nullptr && view->controllerPanel->boostButton != nullptr)
      view->controllerPanel->boostButton->Set(m->GetBoostRatio());
}

// The lap number is a zero-based index: a first lap of 30.5 s goes to lapRecords[0] and the lap
// clock restarts at 0. A number outside the array is not stored, but the clock still restarts.
void Main::OnPass(int lap) {
  if (lap >= 0 && lap < static_cast<int>(lapRecords.size())) lapRecords[static_cast<size_t>(lap)] = time;
  time = 0.0f;
}

// The official race time. It comes from the stored laps and not from totalTime, which keeps
// running after the goal.
float Main::LapTotal() const {
  return lapRecords[0] + lapRecords[1] + lapRecords[2];
}

void Main::ShowLoading(const std::string& text, float fontSize) {
  RaceView* view = raceView.get();
  if (view == nullptr || view->nowLoading == nullptr) return;
  view->nowLoading->gameObject()->SetActive(true);
  if (UIText* label = view->loadingText()) {
    label->fontSize = fontSize;
    label->setText(text);
  }
}

void Main::HideLoading() {
  if (RaceView* view = raceView.get())
    if (view->nowLoading != nullptr) view->nowLoading->gameObject()->SetActive(false);
}

// Sets both flags together. DesktopControls::Usable tests the same pair on each group above its
// panel, so blocking a group there stops keys as well as touches.
void Main::SetInteractive(bool interactive) {
  if (RaceView* view = raceView.get())
    if (view->canvasGroup != nullptr) {
      view->canvasGroup->interactable = interactive;
      view->canvasGroup->blocksRaycasts = interactive;
    }
}

void Main::HideResultAndStart() {
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  SetShown(view->startText, false);
}

// Common frame for both endings: halt the mower, block input, run the ending for the race type,
// then open the next screen. endStarted_ is set at the start and endFinished_ only after the
// follow-up has been opened.
engine::Sequence Main::EndStage() {
  endStarted_ = true;
  endCount_ += 1;
  if (LawnMower* m = mower.get()) {
    m->Reset();
    // The camera stays where the race ended while the mower is halted.
    if (MowerRig* rig = m->gameObject()->GetComponent<MowerRig>()) rig->DetachCamera();
  }
  SetInteractive(false);
  engine::Sequence steps = gameType == GameType::CutAll ? EndStageCutAll() : EndStageTimeAttack();
  co_await steps;
  SetInteractive(true);
  co_await engine::Wait(0.5f);
  HideLoading();
  engine::Sequence followUp = OpenFollowUp();
  co_await followUp;
  endFinished_ = true;
}

engine::Sequence Main::OpenFollowUp() {
  // The course ranking follows (the event screen after a one-way course); closing it goes back to the
  // course list (home). A build without that screen goes straight back, so the race never ends on a
  // screen with no way out.
  if (!keepRecords) co_return;
  // A player's own course has no ranking: back to the course list, where its card shows the best time.
  if (raceData.isVS || raceData.playerCourse) {
    if (raceData.isVS) UnsubscribeOnline();
    RaceScene::GoBack(raceData);
    co_return;
  }
  const char* next = raceData.IsOneWay() ? UIViewName::eventView : UIViewName::rankingView;
  // The result screen's close put the loading indicator up while the upload finished.
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->StopLoading();
  auto* screen = dynamic_cast<IAfterRaceScreen*>(UIViewManager::Instance().AddView(next, true));
  if (screen == nullptr) {
    missingViews_.push_back(next);
    std::fprintf(stderr, "mowrace: no %s in this build; leaving the race\n", next);
    RaceScene::GoBack(raceData);
    co_return;
  }
  const RaceData race = raceData;
  screen->InitForAfterRace(CourseOf(raceData), [race] { RaceScene::GoBack(race); });
}

// Shows "Time Up" for one second, then the score against the maximum for five, for example "Result
// : 120/150".
engine::Sequence Main::EndStageCutAll() {
  HideLoading();
  RaceView* view = raceView.get();
  UIText* text = view ? view->resultText() : nullptr;
  if (view != nullptr && view->result != nullptr) view->result->gameObject()->SetActive(true);
  if (text != nullptr) {
    text->fontSize = RESULT_FONT_SIZE;
    text->alignment = engine::Text::Anchor::MiddleCenter;
    text->setText("Time Up");
  }
  co_await engine::Wait(1.0f);
  if (view != nullptr && view->result != nullptr) view->result->gameObject()->SetActive(true);
  if (text != nullptr) text->setText(fmt::format("Result : {}/{}", score, scoreMax));
  co_await engine::Wait(5.0f);
  HideResultAndStart();
}

engine::Sequence Main::EndStageTimeAttack() {
  SetInteractive(true);
  HideLoading();
  HideResultAndStart();
  // An online race won by the opponent's leaving shows its banner, not a goal.
  if (RaceResultPerformanceView* banner = raceResultPerformanceView.get();
      banner != nullptr && !(raceData.isVS && finishInputName)) {
    banner->Show();
    banner->ShowGoal();
  }
  co_await engine::Wait(1.0f);
  HideResultAndStart();
  const float total = LapTotal();
  if (raceData.isVS) {
    // An online time is only the match's: no best time, no time-attack record, nothing uploaded.
    // The finish goes to the room, and the result (ours or the rival's) ends the wait.
    if (VSRaceManager* vs = VSRaceManager::Instance(); vs != nullptr && !finishInputName)
      vs->SendRecord(static_cast<int>(total * 1000.0f));
    auto result = engine::WaitUntil([this, waited = 0.0f]() mutable {
      waited += engine::Time::unscaledDeltaTime();
      return finishInputName || waited >= VS_RESULT_WAIT;
    });
    co_await result;
    if (!finishInputName) {
      if (pendingRank_ >= 0) {
        // The opponent never finished: the own time decides.
        SetResult(pendingRank_);
      } else {
        // Not even the own finish came back from the room: no result to show.
        RaceScene::onlineNotice = "vs_connect_lost";
        finishInputName = true;
      }
    }
    co_await engine::Wait(1.0f);
    if (auto* wipeView = dynamic_cast<WipeView*>(UIViewManager::Instance().GetView(UIViewName::wipeView))) {
      auto closed = std::make_shared<bool>(false);
      wipeView->SetOnFinish([closed] { *closed = true; });
      wipeView->Show();
      wipeView->StartWipeAnimation();
      auto wipeClosed = engine::WaitUntil([closed] { return *closed; });
      co_await wipeClosed;
    }
    HideResultAndStart();
    co_return;
  }
  finishInputName = false;
  Save(total);
  if (!keepRecords) co_return;
  if (raceData.playerCourse) {
    // The time stands on the race screen for a moment; a course of one's own pays no coins.
    co_await engine::Wait(2.0f);
    co_return;
  }
  if (auto* wipe = UIViewManager::Instance().GetView(UIViewName::wipeView)) {
    auto* wipeView = dynamic_cast<WipeView*>(wipe);
    if (wipeView != nullptr) {
      auto closed = std::make_shared<bool>(false);
      wipeView->SetOnFinish([closed] { *closed = true; });
      wipeView->Show();
      wipeView->StartWipeAnimation();
      auto wipeClosed = engine::WaitUntil([closed] { return *closed; });
      co_await wipeClosed;
    }
  }
  UIViewManager& views = UIViewManager::Instance();
  // The picture may not be painted in every build; the background is then plain.
  if (auto* bg = dynamic_cast<BackgroundView*>(views.AddView(UIViewName::backgroundView, true))) {
    bg->Init(engine::Resources::Load<engine::Sprite>("Image/bg_001"));
    bg->SetSortOrder(RESULT_BACKGROUND_ORDER);
  }
  UIView* resultView = views.AddView(UIViewName::resultView, true);
  if (auto* result = dynamic_cast<IRaceResultScreen*>(resultView)) {
    auto closed = std::make_shared<bool>(false);
    result->Init(score, CourseOf(raceData), [closed] { *closed = true; });
    // A result removed by anything but its close (a scene change) does not hold the race either.
    engine::Ref<UIView> shown(resultView);
    auto resultClosed = engine::WaitUntil([closed, shown] { return *closed || !shown; });
    co_await resultClosed;
  } else {
    // No result screen to pay the reward: it is paid here, so it is not left owed.
    missingViews_.push_back(UIViewName::resultView);
    std::fprintf(stderr, "mowrace: no result screen in this build; the race reward is paid directly\n");
    RaceReward::Pay(owedReward_);
  }
  auto stored = engine::WaitUntil([this] { return finishInputName; });
  co_await stored;
  co_await engine::Wait(1.0f);
  HideResultAndStart();
}

void Main::Save(float record) {
  owedReward_ = 0;
  if (!keepRecords) {
    finishInputName = true;
    return;
  }
  if (raceData.playerCourse) {
    // Its own keys, in one write; no missions, no coins, nothing uploaded.
    platform::PlayerPrefs::SetString(GamePlayerPrefs::CurrentTrackKey(trackName),
                                     Utility::GetTimeString(record));
    const float best = GamePlayerPrefs::GetFloat(GamePlayerPrefs::BestTrackKey(trackName),
                                                 std::numeric_limits<float>::max());
    if (record < best) platform::PlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey(trackName), record);
    platform::PlayerPrefs::Save();
    finishInputName = true;
    return;
  }
  const float best =
      GamePlayerPrefs::GetFloat(GamePlayerPrefs::BestTrackKey(trackName), std::numeric_limits<float>::max());
  // Only this race's run goes up with its record: the recorder is started afresh by every ghost race,
  // and a race that recorded nothing sends an empty run ("[]": the server takes no other text for it,
  // and refused the whole record when the field was left empty).
  const std::string recordJson = IsGhostRace() ? ReplayManager::Instance().GetRecordJson() : "[]";
  savedReplay_ = recordJson;
  if (record < best && IsGhostRace()) ReplayManager::Instance().Save();
  owedReward_ = StoreRecord(raceData, trackName, record);
  // The tuning that raced, not whatever the preferences say now.
  std::string tuning = Utility::GetTuningDataJson();
  if (const LawnMower* m = mower.get()) {
    const TuningLevels levels = m->tuningData.GetLevels();
    tuning = TuningJson::Write(levels.speed, levels.steering, levels.accel);
  }
  if (GamePlayerPrefs::GetUploadOption() == 1) {
    engine::Ref<Main> self(this);
    GhostDownload::UploadRecord(GamePlayerPrefs::GetUserId(), GamePlayerPrefs::GetUserName(), record, score,
                                trackName, tuning, recordJson, GamePlayerPrefs::GetCurrentAttachment(),
                                inputRecorder_.Json(), [self] {
                                  if (Main* c = self.get()) c->finishInputName = true;
                                });
  } else {
    finishInputName = true;
  }
}

int Main::StoreRecord(const RaceData& race, const std::string& track, float record) {
  // The time, a new best and the reward that the result screen is to pay are set without flushing and
  // reach the file in one write: the mission check's own write when it clears one, else the save below.
  // A kill therefore never keeps the record and loses its reward, or the other way round.
  platform::PlayerPrefs::SetString(GamePlayerPrefs::CurrentTrackKey(track), Utility::GetTimeString(record));
  const float best =
      GamePlayerPrefs::GetFloat(GamePlayerPrefs::BestTrackKey(track), std::numeric_limits<float>::max());
  if (record < best) platform::PlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey(track), record);
  int owed = 0;
  if (!race.isVS) {
    owed = Utility::GetRaceRewardCoin(race.courseData ? race.courseData->grade : Grade::Invalid);
    RaceReward::OweWithNextWrite(owed);
  }
  Utility::CheckMission(record, race.courseData ? race.courseData->courseId : 0);
  platform::PlayerPrefs::Save();
  return owed;
}

}  // namespace game
