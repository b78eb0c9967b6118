#include "game/race/SplitTracker.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceView.h"
#include "game/race/SplitTimes.h"

namespace game {

namespace {

// Gaps shorter than this read as level: the screen shows three decimals.
constexpr float kLevel = 0.0005f;

SplitTimes::Box BoxOf(const engine::Ref<BoxZone>& zone) {
  const BoxZone* box = zone.get();
  if (box == nullptr) return {glm::vec3(1.0f), glm::vec3(-1.0f)};  // empty: never entered
  return {box->Min(), box->Max()};
}

}  // namespace

void SplitTracker::Init(Main* race, Point* point) {
  race_ = race;
  point_ = point;
  player_.clear();
  ghost_.clear();
  ghostLoaded_ = false;
  hasLast_ = false;
  if (point == nullptr) return;
  engine::Ref<SplitTracker> self(this);
  point->onZone = [self](int lap, int zone) {
    if (SplitTracker* t = self.get()) t->OnZone(lap, zone);
  };
}

int SplitTracker::Laps() const {
  const Main* race = race_.get();
  return race != nullptr ? race->raceData.GetLapCount() : 0;
}

void SplitTracker::LoadGhost() {
  ghostLoaded_ = true;
  const Main* race = race_.get();
  const Point* point = point_.get();
  const ReplayManager& replay = ReplayManager::Instance();
  if (race == nullptr || point == nullptr || !race->IsGhostRace() || !replay.existRecord) return;
  const std::array<SplitTimes::Box, SplitTimes::ZONES_PER_LAP> zones{
      BoxOf(point->point0), BoxOf(point->point1), BoxOf(point->point2), BoxOf(point->goal)};
  ghost_ = SplitTimes::Crossings(replay.spline.timeList, replay.spline.pointList, zones, Laps());
  // The run's owner; a run handed over without one goes by the name the ghost wears.
  ghostName_ = race->ghostName();
  if (const ReplayMower* ghost = race->replayMower.get(); ghostName_.empty() && ghost != nullptr)
    ghostName_ = ghost->name();
}

void SplitTracker::OnZone(int lap, int zone) {
  const Main* race = race_.get();
  const Point* point = point_.get();
  const LawnMower* mower = point != nullptr ? point->mower.get() : nullptr;
  if (race == nullptr || mower == nullptr) return;
  if (!ghostLoaded_) LoadGhost();
  // Timed where the piece driven since the last frame enters the zone, as the ghost's path is.
  const glm::vec3 now = mower->transform().position();
  const float nowTime = race->totalTime;
  float at = nowTime;
  if (hasLast_) {
    const engine::Ref<BoxZone>* zones[] = {&point->point0, &point->point1, &point->point2, &point->goal};
    if (const auto entry = SplitTimes::Entry(lastPosition_, now, BoxOf(*zones[zone])))
      at = lastTime_ + (nowTime - lastTime_) * *entry;
  }
  const size_t index = static_cast<size_t>(lap) * SplitTimes::ZONES_PER_LAP + static_cast<size_t>(zone);
  if (index != player_.size()) return;  // a restarted count: the splits stay with the first
  player_.push_back(at);
  const std::optional<float> gap = Gap(index);
  if (!gap) return;
  if (zone == SplitTimes::ZONES_PER_LAP - 1) {
    const float lapGap = LapGap(lap).value_or(*gap);
    Show(GapText(lapGap), GapColor(lapGap),
         fmt::format(fmt::runtime(Localize("race_split_lap")), lap + 1, GapText(*gap)));
  } else {
    Show(GapText(*gap), GapColor(*gap),
         fmt::format(fmt::runtime(Localize("race_split_checkpoint")), zone + 1));
  }
}

std::optional<float> SplitTracker::Gap(size_t index) const {
  if (index >= player_.size() || index >= ghost_.size()) return std::nullopt;
  return player_[index] - ghost_[index];
}

std::optional<float> SplitTracker::LapGap(int lap) const {
  if (lap < 0) return std::nullopt;
  const size_t goal = static_cast<size_t>(lap) * SplitTimes::ZONES_PER_LAP + SplitTimes::ZONES_PER_LAP - 1;
  const std::optional<float> now = Gap(goal);
  if (!now) return std::nullopt;
  if (lap == 0) return now;
  const std::optional<float> before = Gap(goal - SplitTimes::ZONES_PER_LAP);
  if (!before) return std::nullopt;
  return *now - *before;
}

std::optional<float> SplitTracker::FinalGap() const {
  const int laps = Laps();
  if (laps <= 0) return std::nullopt;
  return Gap(static_cast<size_t>(laps) * SplitTimes::ZONES_PER_LAP - 1);
}

std::string SplitTracker::GapText(float gap) {
  if (std::fabs(gap) < kLevel) return "0.000";
  return fmt::format("{:+.3f}", gap);
}

glm::vec4 SplitTracker::GapColor(float gap) {
  if (std::fabs(gap) < kLevel) return EVEN;
  return gap < 0.0f ? AHEAD : BEHIND;
}

void SplitTracker::Show(const std::string& gap, const glm::vec4& color, const std::string& label) {
  if (!panel_) {
    const Main* race = race_.get();
    const RaceView* view = race != nullptr ? race->raceView.get() : nullptr;
    engine::Transform* split = view != nullptr ? view->gameObject()->transform().Find("Split") : nullptr;
    if (split == nullptr) return;
    panel_ = split->gameObject();
    if (engine::Transform* t = split->Find("Gap")) gapText_ = t->gameObject()->GetComponent<UIText>();
    if (engine::Transform* t = split->Find("Label")) labelText_ = t->gameObject()->GetComponent<UIText>();
  }
  if (gapText_ == nullptr || labelText_ == nullptr) return;
  gapText_->setText(gap);
  gapText_->color = color;
  labelText_->setText(label);
  panel_->SetActive(true);
  showLeft_ = SHOW_TIME;
}

std::string SplitTracker::shownGap() const {
  return splitShown() ? gapText_->text() : std::string();
}
std::string SplitTracker::shownLabel() const {
  return splitShown() ? labelText_->text() : std::string();
}
glm::vec4 SplitTracker::shownColor() const {
  return splitShown() ? gapText_->color : glm::vec4(0.0f);
}
bool SplitTracker::splitShown() const {
  const engine::GameObject* panel = panel_.get();
  return panel != nullptr && panel->activeSelf() && gapText_ != nullptr;
}

void SplitTracker::Update() {
  if (showLeft_ <= 0.0f) return;
  showLeft_ -= engine::Time::deltaTime();
  if (showLeft_ <= 0.0f)
    if (engine::GameObject* panel = panel_.get()) panel->SetActive(false);
}

void SplitTracker::LateUpdate() {
  const Main* race = race_.get();
  const Point* point = point_.get();
  const LawnMower* mower = point != nullptr ? point->mower.get() : nullptr;
  if (race == nullptr || mower == nullptr) return;
  lastPosition_ = mower->transform().position();
  lastTime_ = race->totalTime;
  hasLast_ = true;
}

}  // namespace game
