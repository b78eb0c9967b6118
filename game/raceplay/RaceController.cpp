/*
 * Drives a race as coroutines plus a per-frame check, with flags as the link between them. Init
 * resets the race state and starts StartStage, which builds the field, waits for the ghost and
 * then calls back; StartCountDown must follow that callback. CountDown starts the race and raises
 * running_, and Update watches for playing going false, lowers running_ and starts EndStage. The
 * time attack ending saves the record and waits on finishInputName before the next screen opens.
 * References to the views, the race and the mowers are looked up again and checked for null, since
 * the course can be unloaded between frames.
 */
#include "game/raceplay/RaceController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeView.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/Stage.h"
#include "game/raceplay/BoostButton.h"
#include "game/raceplay/ControllerPanel.h"
#include "game/raceplay/GhostDownload.h"
#include "game/raceplay/MowerRig.h"
#include "game/raceplay/RaceResultPerformanceView.h"
#include "game/raceplay/RaceView.h"
#include "game/raceplay/Utility.h"
#include "game/replay/ReplayManager.h"
#include "game/replay/ReplayMower.h"

namespace game {

namespace {

constexpr float ANNOUNCE_POP_TIME = 0.3f;
constexpr float RESULT_FONT_SIZE = 96.0f;
constexpr float LOADING_FONT_SIZE = 42.0f;
constexpr int GHOST_OPTION_OWN = 1;
constexpr int GHOST_OPTION_AUTO = 2;
constexpr int GHOST_OPTION_TOP = 3;
constexpr int GHOST_OPTION_CHALLENGE = 4;

// The search restarts from the beginning after each removal, so a match formed by joining the two
// remaining halves goes too: "TraTrackck" first becomes "Track" and then an empty string.
// "Track03" gives "03". The result names the course in ghost requests, uploads and the saved
// record keys, so changing it would orphan stored times.
std::string WithoutTrack(std::string name) {
  for (size_t at = name.find("Track"); at != std::string::npos; at = name.find("Track")) name.erase(at, 5);
  return name;
}

// Accepts null, so callers can pass an optional view member without testing it first.
void SetShown(engine::Component* c, bool shown) {
  if (c != nullptr) c->gameObject()->SetActive(shown);
}

}  // namespace

// The back reference is set only when the component is created; later calls return the same
// instance with its race state intact.
RaceController* RaceController::Of(Main& main) {
  RaceController* c = main.gameObject()->GetComponent<RaceController>();
  if (c == nullptr) {
    c = main.gameObject()->AddComponent<RaceController>();
    c->main = &main;
  }
  return c;
}

// Call this before Init, which already places the ghost at the start and begins the request whose
// answer names it. Null is accepted and means a race without a visible ghost.
void RaceController::SetReplayMover(ReplayMower* ghost) {
  replayMower = ghost;
}

// One test decides whether a run is downloaded, replayed and saved, so these steps stay in
// agreement. Versus races never count, whatever the game type.
bool RaceController::IsGhostRace() const {
  const Main* m = main.get();
  return m != nullptr && m->gameType == Main::GameType::TimeAttackGhost && !raceData.isVS;
}

// Without a Main this returns before ready is set, so Update stays idle and the callback is never
// called. Otherwise trackName and the start pose must be filled in before the mode-specific
// set-up, which uses them to place the mowers and to ask for the ghost.
void RaceController::Init(const RaceData& data, std::function<void()> finishSetup) {
  raceData = data;
  onFinishSetup = std::move(finishSetup);
  Main* m = main.get();
  if (m == nullptr) return;
  m->raceState = Main::RaceState::WaitForStart;
  ready = true;
  trackName = WithoutTrack(raceData.trackSceneName);
  // In a versus race the course's start pose is not applied, and the mowers are left where they
  // are.
  if (!raceData.isVS && raceData.courseData != nullptr) {
    startPos = raceData.courseData->postion;
    startRot = engine::EulerToQuat(raceData.courseData->rotation);
  }
  if (m->gameType == Main::GameType::CutAll) {
    InitCutAll();
  } else {
    InitTimeAttack();
  }
}

void RaceController::PlaceAtStart(engine::Component* c) {
  if (c == nullptr) return;
  c->transform().setPosition(startPos);
  c->transform().setRotation(startRot);
}

// Puts the race screen back to its pre-race look. The clocks are optional because StartStage calls
// this again just to show the score total once the grass has been counted.
void RaceController::ResetTexts(bool showTime) {
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  SetShown(view->startText, false);
  if (showTime) SetTime();
  if (const Main* m = main.get()) view->SetScore(m->score, m->scoreMax);
  if (view->controllerPanel != nullptr && view->controllerPanel->boostButton != nullptr)
    view->controllerPanel->boostButton->Set(0.0f);
}

// Placement comes before the rig and the Setup call, and isStop is raised last so that the mower
// is held whatever Setup did. An empty mower table skips Setup; otherwise the first entry is used.
void RaceController::SetupMower() {
  Main* m = main.get();
  LawnMower* mower = m ? m->mower.get() : nullptr;
  if (mower == nullptr) return;
  const auto& mowers = DataManager::Instance().lawnMowerDataTable.lawnMowerDataList;
  if (!raceData.isVS) PlaceAtStart(mower);
  MowerRig* rig = MowerRig::Of(*mower);
  rig->CreateModel("");
  rig->AddDecoration("");
  rig->Attach(GamePlayerPrefs::GetCurrentAttachment());
  if (!mowers.empty()) mower->Setup(mowers.front(), raceData.isVS, false);
  mower->isStop = true;
}

void RaceController::InitTimeAttack() {
  Main* m = main.get();
  m->score = 0;
  m->scoreMax = 0;
  // The lap limit has to be in place before ResetTexts, because SetTime writes nothing once the
  // current lap has reached it.
  if (Point* p = m->point.get()) p->maxLap = raceData.GetLapCount();
  m->time = 0.0f;
  m->totalTime = 0.0f;
  m->playing = false;
  ResetTexts(true);
  if (!raceData.isVS) PlaceAtStart(replayMower.get());
  SetupMower();
  if (Point* p = m->point.get()) {
    p->Init();
    // The callback holds a Ref rather than the raw pointer, so a lap passed after the race object
    // is gone is ignored.
    engine::Ref<Main> race(m);
    p->onPass = [race](int lap) {
      if (Main* r = race.get()) r->OnPass(lap);
    };
  }
  m->time = 0.0f;
  m->totalTime = 0.0f;
  m->frameCount = 0;
  m->lapRecords = {0.0f, 0.0f, 0.0f};
  StartSequence(StartStage());
}

// The time limit set here is a first value for the clock; StartStage replaces it with the built
// stage's own limit.
void RaceController::InitCutAll() {
  Main* m = main.get();
  m->gameType = Main::GameType::CutAll;
  m->time = Stage::TIME_LIMIT;
  m->score = 0;
  m->scoreMax = 0;
  m->playing = false;
  ResetTexts(true);
  // A cut-all course drives the same mower as a time attack: the motion model cannot run without it.
  SetupMower();
  if (!raceData.isVS) PlaceAtStart(replayMower.get());
  if (Point* p = m->point.get()) p->Init();
  StartSequence(StartStage());
}

// Starts the ghost download and returns at once. ghostLoaded_ means that the question is settled,
// not that a run exists: it also goes up when no ghost is wanted or the answer is empty, because
// StartStage waits on it. Whether there is a run is told by ghostList_.
void RaceController::RequestGhost() {
  ghostLoaded_ = false;
  ghostList_.reset();
  if (!IsGhostRace()) {
    ghostLoaded_ = true;
    return;
  }
  engine::Ref<RaceController> self(this);
  // Builds the answer handler for each kind of request. ownMessages replaces the race's messages
  // with those the player has stored; fallbackName is used when the run carries no name.
  auto take = [self](bool ownMessages, const std::string& fallbackName) {
    return [self, ownMessages, fallbackName](std::optional<GhostDownload::Run> run) {
      RaceController* c = self.get();
      if (c == nullptr) return;
      // Raised before the run is checked, so that a failed download lets the race start without a
      // ghost instead of holding up the set-up.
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
  // A challenge fixes its opponent, so it is handled before the player's ghost preference is read.
  if (raceData.isChallenge) {
    GhostDownload::Request(raceData.ghostUserId, trackName, GHOST_OPTION_CHALLENGE,
                           take(true, raceData.ghostUserName));
    return;
  }
  switch (GamePlayerPrefs::GetGhostOption()) {
    case GHOST_OPTION_TOP:
      // The best run is not tied to a player, so the user id is passed as 0.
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
      // Any other preference asks for nothing, and the flag must be raised here because no answer
      // will come to raise it.
      ghostLoaded_ = true;
      break;
  }
}

// Prepares the course behind the loading text and ends by reporting readiness; it does not start
// the race. The controls are locked from here until CountDown reaches "Go!".
engine::Sequence RaceController::StartStage() {
  // Asked for first, so that the download runs while the field is being built and the wait further
  // down is short or nil.
  RequestGhost();
  SetInteractive(false);
  ShowLoading(Localize("race_prepare_0001"), LOADING_FONT_SIZE);
  Main* m = main.get();
  Stage* stage = m ? m->stage.get() : nullptr;
  if (stage == nullptr) co_return;
  engine::Ref<RaceController> self(this);
  // Awaited values are named: this compiler destroys temporaries of a co_await expression twice.
  Stage::ProgressReporter progress = [self](int percent) {
    if (RaceController* c = self.get())
      c->ShowLoading(fmt::format(fmt::runtime(Localize("race_prepare_0002")), percent), LOADING_FONT_SIZE);
  };
  engine::Sequence build = stage->BuildFieldsSequence(glm::vec3(0.5f, 0.0f, 0.5f), stage->width,
                                                      stage->height, stage->size, progress);
  co_await build;
  // The grass count and the time limit are read only after the build has finished, and the score
  // text is then refreshed with the real total.
  m->scoreMax = stage->grassCount;
  m->time = m->gameType == Main::GameType::CutAll ? stage->timeLimit : 0.0f;
  ResetTexts(false);
  ShowLoading(fmt::format(fmt::runtime(Localize("race_prepare_0002")), 100), LOADING_FONT_SIZE);
  co_await engine::Wait(1.0f);
  HideLoading();
  if (RaceView* view = raceView.get())
    if (UIText* text = view->resultText()) {
      text->fontSize = RESULT_FONT_SIZE;
      text->alignment = engine::Text::Anchor::MiddleCenter;
    }
  // ReplayManager takes the run as it stands at Init, so the answer has to be in before the code
  // below looks at ghostList_.
  auto ghostReady = engine::WaitUntil([this] { return ghostLoaded_; });
  co_await ghostReady;
  if (IsGhostRace()) {
    ReplayMower* ghost = replayMower.get();
    // The ghost starts from the mower's actual position, so both set off from the same spot.
    if (ghost != nullptr && m->mower) ghost->transform().setPosition(m->mower->transform().position());
    // The manager receives a pointer into this component's own list, or null when no run arrived.
    ReplayManager::Instance().Init(m->mower.get(), ghost, ghostList_ ? &*ghostList_ : nullptr);
    // A stored value of 2 labels the ghost with the downloaded name and 1 with the player's own;
    // any other value leaves the label as it was.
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
  // Set before the callback, so code called from it already sees the set-up as finished.
  setupFinished_ = true;
  if (onFinishSetup) onFinishSetup();
}

// Neither argument affects the timing here. The handle is kept so that countDownRunning() can
// report on the sequence.
void RaceController::StartCountDown(bool, double) {
  // Online races count towards the room's shared start moment; this build has no room service, so every
  // race counts down locally.
  countDown_ = StartSequence(CountDown());
}

// Only arms the animation: the label is scaled to zero and the clock set to 0, and
// StepAnnouncement grows it from Update. A new text during a pop simply restarts it.
void RaceController::ShowAnnouncement(const std::string& text) {
  RaceView* view = raceView.get();
  if (view == nullptr || view->startText == nullptr) return;
  UIText* label = view->startText;
  label->gameObject()->SetActive(true);
  label->setText(text);
  if (auto* rect = label->gameObject()->GetComponent<engine::RectTransform>()) rect->setScale({0.0f, 0.0f});
  announceTime_ = 0.0f;
}

void RaceController::StepAnnouncement(float dt) {
  // Each announcement pops from nothing to full size with an elastic overshoot.
  if (announceTime_ < 0.0f) return;
  RaceView* view = raceView.get();
  if (view == nullptr || view->startText == nullptr) return;
  // Capping the time makes the last step land exactly on the end of the curve: at 0.25 s, a 0.1 s
  // frame gives 0.3 rather than 0.35, so the ratio is 1.
  announceTime_ = std::min(announceTime_ + dt, ANNOUNCE_POP_TIME);
  const float k = engine::Evaluate(engine::Ease::InOutElastic, announceTime_ / ANNOUNCE_POP_TIME);
  if (auto* rect = view->startText->gameObject()->GetComponent<engine::RectTransform>())
    rect->setScale({k, k});
  // A negative time marks the animation as idle, and the label keeps its last scale.
  if (announceTime_ >= ANNOUNCE_POP_TIME) announceTime_ = -1.0f;
}

// "Ready?" and the three digits last one second each, so the race starts after four seconds of
// waiting. The label goes one second after "Go!", and the ghost's message five seconds after that.
engine::Sequence RaceController::CountDown() {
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
  // Looked up after the waits rather than at the top, because the course may have been unloaded
  // during the count-down.
  Main* m = main.get();
  if (m == nullptr) co_return;
  ShowAnnouncement("Go!");
  m->StartRace();
  // Must come after StartRace: Update takes running_ together with a race that is not playing as
  // the finish, and would start the ending.
  running_ = true;
  SetInteractive(true);
  HideLoading();
  co_await engine::Wait(1.0f);
  HideResultAndStart();
  co_await engine::Wait(5.0f);
  if (ReplayMower* ghost = replayMower.get()) ghost->HideMessage();
}

// Runs from Init onwards, also before the start, since the count-down texts are animated here.
// Clocks, end detection and pausing wait for running_.
void RaceController::Update() {
  Main* m = main.get();
  if (!ready || m == nullptr) return;
  StepAnnouncement(engine::Time::deltaTime());
  LawnMower* mower = m->mower.get();
  RaceView* view = raceView.get();
  if (mower != nullptr && view != nullptr) {
    // The texts are rewritten only when a value has changed. The remembered values begin at -1, so
    // counts of zero are still written on the first frame.
    if (m->score != shownScore_ || mower->boostGrassCount != shownBoostCount_) {
      shownScore_ = m->score;
      shownBoostCount_ = mower->boostGrassCount;
      view->SetScore(m->score, m->scoreMax);
      if (view->controllerPanel != nullptr && view->controllerPanel->boostButton != nullptr)
        view->controllerPanel->boostButton->Set(mower->GetBoostRatio());
    }
  }
  if (m->gameType == Main::GameType::CutAll) {
    if (!running_) return;
    SetTime();
    if (!m->playing) {
      // Lowered before the ending starts, so the next frame cannot start a second one.
      running_ = false;
      StartSequence(EndStage());
    } else if (PauseKeyPressed() && view != nullptr) {
      view->Pause();
    }
    return;
  }
  if (mower != nullptr && view != nullptr && view->velocityText != nullptr) {
    // Averaging with the previous shown value smooths the display. From rest at a steady speed of
    // 10, the average goes 5, 7.5, 8.75 and the text reads 10, 15, 17 km/h, closing in on 20.
    const float shown = (prev + mower->speed) * 0.5f;
    view->velocityText->setText(fmt::format("{} km/h", static_cast<int>(shown * 2.0f)));
    prev = shown;
  }
  // The replay follows the race's own frame count and clock, and does not depend on running_, so
  // it is still updated while the ending plays.
  if (m->raceState != Main::RaceState::WaitForStart && IsGhostRace())
    ReplayManager::Instance().Update(m->frameCount, m->totalTime);
  if (!running_) return;
  SetTime();
  if (!m->playing) {
    running_ = false;
    StartSequence(EndStage());
    return;
  }
  if (PauseKeyPressed() && view != nullptr) view->Pause();
}

bool RaceController::PauseKeyPressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::M) ||
         engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
         engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
}

// Once the current lap reaches the limit nothing more is written, so the clocks keep their last
// values instead of addressing a lap past the end. Without a Point the time goes to lap 0.
void RaceController::SetTime() {
  const Main* m = main.get();
  RaceView* view = raceView.get();
  const Point* p = m ? m->point.get() : nullptr;
  if (m == nullptr || view == nullptr) return;
  if (p != nullptr && p->currentLap >= p->maxLap) return;
  view->SetTime(p ? p->currentLap : 0, m->time);
  view->SetTotalTime(m->totalTime);
}

void RaceController::ShowLoading(const std::string& text, float fontSize) {
  RaceView* view = raceView.get();
  if (view == nullptr || view->nowLoading == nullptr) return;
  view->nowLoading->gameObject()->SetActive(true);
  if (UIText* label = view->loadingText()) {
    label->fontSize = fontSize;
    label->setText(text);
  }
}

void RaceController::HideLoading() {
  if (RaceView* view = raceView.get())
    if (view->nowLoading != nullptr) view->nowLoading->gameObject()->SetActive(false);
}

void RaceController::SetInteractive(bool interactive) {
  if (RaceView* view = raceView.get())
    if (view->canvasGroup != nullptr) {
      view->canvasGroup->interactable = interactive;
      view->canvasGroup->blocksRaycasts = interactive;
    }
}

void RaceController::HideResultAndStart() {
  RaceView* view = raceView.get();
  if (view == nullptr) return;
  if (view->result != nullptr) view->result->gameObject()->SetActive(false);
  SetShown(view->startText, false);
}

// Wraps both endings: the camera is released first, then the mode's own steps run to completion,
// and only after them does the follow-up screen open. endFinished_ goes up last.
engine::Sequence RaceController::EndStage() {
  endStarted_ = true;
  endCount_ += 1;
  Main* m = main.get();
  // The course's Main has already halted the mower at the end it detected; the camera stays behind.
  if (m != nullptr && m->mower) MowerRig::Of(*m->mower)->DetachCamera();
  SetInteractive(false);
  engine::Sequence steps =
      m != nullptr && m->gameType == Main::GameType::CutAll ? EndStageCutAll() : EndStageTimeAttack();
  co_await steps;
  SetInteractive(true);
  co_await engine::Wait(0.5f);
  HideLoading();
  engine::Sequence followUp = OpenFollowUp();
  co_await followUp;
  endFinished_ = true;
}

engine::Sequence RaceController::OpenFollowUp() {
  // The ranking (or, after a one-way course, the event screen) follows; it opens by name, and while
  // this build has no such screen the view manager reports it missing and the race rests here.
  const char* next = raceData.IsOneWay() ? "eventView" : "rankingView";
  // A versus race opens nothing here and records no missing screen.
  if (!raceData.isVS && UIViewManager::Instance().AddView(next, true) == nullptr)
    missingViews_.push_back(next);
  co_return;
}

// Shows "Time Up" for one second and then the score for five, for example "Result : 120/400".
engine::Sequence RaceController::EndStageCutAll() {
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
  const Main* m = main.get();
  if (view != nullptr && view->result != nullptr) view->result->gameObject()->SetActive(true);
  if (text != nullptr && m != nullptr) text->setText(fmt::format("Result : {}/{}", m->score, m->scoreMax));
  co_await engine::Wait(5.0f);
  HideResultAndStart();
}

// Unlike the cut-all ending, this one unlocks the controls at once, undoing the lock EndStage has
// just set.
engine::Sequence RaceController::EndStageTimeAttack() {
  SetInteractive(true);
  HideLoading();
  HideResultAndStart();
  if (RaceResultPerformanceView* banner = raceResultPerformanceView.get()) {
    banner->Show();
    banner->ShowGoal();
  }
  co_await engine::Wait(1.0f);
  HideResultAndStart();
  const Main* m = main.get();
  const float total = m ? m->LapTotal() : 0.0f;
  // Must be cleared before Save, which raises it immediately when nothing is uploaded; clearing it
  // afterwards would leave the wait below without an end.
  finishInputName = false;
  Save(total);
  if (auto* wipe = UIViewManager::Instance().GetView(UIViewName::wipeView)) {
    auto* wipeView = dynamic_cast<WipeView*>(wipe);
    if (wipeView != nullptr) {
      // The flag is shared with the callback, so it stays valid for as long as the wipe view keeps
      // the callback, even if this sequence is gone.
      auto closed = std::make_shared<bool>(false);
      // Registered before the animation starts, so its end cannot be missed.
      wipeView->SetOnFinish([closed] { *closed = true; });
      wipeView->Show();
      wipeView->StartWipeAnimation();
      auto wipeClosed = engine::WaitUntil([closed] { return *closed; });
      co_await wipeClosed;
    }
  }
  if (UIView* bg = UIViewManager::Instance().AddView(UIViewName::backgroundView, true))
    bg->SetSortOrder(5001);
  if (UIViewManager::Instance().AddView(UIViewName::resultView, true) == nullptr)
    missingViews_.push_back(UIViewName::resultView);
  // Holds the ending until the upload has answered, or passes straight through when Save had
  // nothing to upload.
  auto stored = engine::WaitUntil([this] { return finishInputName; });
  co_await stored;
  co_await engine::Wait(1.0f);
  HideResultAndStart();
}

// Stores the time as the course's latest result in every case, and as the best only when it beats
// the old one. The outcome is signalled through finishInputName, at once or from the upload's
// callback.
void RaceController::Save(float record) {
  const int courseId = raceData.courseData ? raceData.courseData->courseId : 0;
  Utility::CheckMission(record, courseId);
  GamePlayerPrefs::SetString(GamePlayerPrefs::CurrentTrackKey(trackName), Utility::GetTimeString(record));
  // With no stored best the default is the largest float, so a first finish counts as a new best.
  const float best =
      GamePlayerPrefs::GetFloat(GamePlayerPrefs::BestTrackKey(trackName), std::numeric_limits<float>::max());
  const std::string recordJson = ReplayManager::Instance().GetRecordJson();
  // Equal times do not count: a second 61.5 against a best of 61.5 leaves the stored best and
  // replay untouched.
  if (record < best) {
    if (IsGhostRace()) ReplayManager::Instance().Save();
    GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey(trackName), record);
  }
  // The upload depends on the player's option alone, so a run slower than the best is sent too.
  if (GamePlayerPrefs::GetUploadOption() == 1) {
    engine::Ref<RaceController> self(this);
    GhostDownload::UploadRecord(GamePlayerPrefs::GetUserId(), GamePlayerPrefs::GetUserName(), record,
                                main ? main->score : 0, trackName, Utility::GetTuningDataJson(), recordJson,
                                GamePlayerPrefs::GetCurrentAttachment(), [self] {
                                  if (RaceController* c = self.get()) c->finishInputName = true;
                                });
  } else {
    finishInputName = true;
  }
}

}  // namespace game
