#include "game/race/MedalPace.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/MedalArt.h"
#include "game/services/Utility.h"

namespace game {

void MedalPace::Bind(engine::LayoutBinder& b) {
  icon_ = b.RequireIn<engine::Image>(gameObject(), "Icon", "Image");
  text_ = b.RequireIn<UIText>(gameObject(), "Text", "UIText");
  fill_ = b.RequireIn<engine::Image>(gameObject(), "Track/Fill", "Image");
  if (fill_ != nullptr) fillRect_ = fill_->gameObject()->GetComponent<engine::RectTransform>();
}

void MedalPace::Update() {
  if (!known_) {
    if (!race_) race_ = engine::FindObjectOfType<Main>();
    const Main* race = race_.get();
    // The race is set up after its screen exists; until then the line waits, empty.
    if (race == nullptr || race->trackName.empty()) {
      if (icon_ != nullptr) icon_->gameObject()->SetActive(false);
      if (text_ != nullptr) text_->setText("");
      if (fillRect_ != nullptr) fillRect_->anchorMax.x = 0.0f;
      return;
    }
    known_ = true;
    // Medals follow the missions: only a course of the table has them (a race without its record
    // clears none), and only a time attack raced alone.
    const CourseData* course = race->raceData.courseData;
    if (course != nullptr && !course->playerMade && !race->raceData.isVS &&
        race->gameType != Main::GameType::CutAll)
      targets_ = Medals::ForCourse(course->courseId);
    if (targets_.empty()) {
      Hide();
      return;
    }
    shown_ = true;
    if (icon_ != nullptr) icon_->gameObject()->SetActive(true);
  }
  const Main* race = race_.get();
  if (race == nullptr) return;
  // After the goal the clock runs on for the banner; the run's time is its laps'.
  const float elapsed = race->raceState == Main::RaceState::Goal ? race->LapTotal() : race->totalTime;
  Show(Medals::Earned(targets_, elapsed), elapsed);
}

void MedalPace::Hide() {
  // The lap box was made tall enough for this line; without it, it closes up under the times.
  auto* own = gameObject()->GetComponent<engine::RectTransform>();
  engine::Transform* parent = gameObject()->transform().parent();
  engine::Transform* panel = parent != nullptr ? parent->Find("Panel") : nullptr;
  if (own != nullptr && panel != nullptr)
    if (auto* box = panel->gameObject()->GetComponent<engine::RectTransform>())
      box->sizeDelta.y -= own->sizeDelta.y;
  gameObject()->SetActive(false);
}

void MedalPace::Show(Medal medal, float elapsed) {
  medal_ = medal;
  Label(medal);
  if (medal == Medal::None) {
    remaining_ = 0.0f;
  } else {
    // The bar spans this medal's own stretch of the clock: from the faster medal's time (or the start)
    // to this one's, so it runs down in full once for every medal.
    const float target = *targets_.Of(medal);
    const float from = targets_.Of(Medals::Above(targets_, medal)).value_or(0.0f);
    remaining_ = target > from ? std::clamp((target - elapsed) / (target - from), 0.0f, 1.0f) : 0.0f;
  }
  if (fillRect_ != nullptr) fillRect_->anchorMax.x = remaining_;
}

void MedalPace::Label(Medal medal) {
  const std::pair<Medal, platform::SystemLanguage> now{medal, GamePlayerPrefs::GetLanguage()};
  if (labelled_ == now) return;
  labelled_ = now;
  const glm::vec4 colour = MedalArt::Color(medal);
  if (icon_ != nullptr) icon_->sprite = MedalArt::Get(medal);
  if (fill_ != nullptr) fill_->color = colour;
  if (text_ == nullptr) return;
  text_->color = colour;
  if (medal == Medal::None) {
    text_->setText(Localize("race_medal_missed"));
  } else {
    text_->setText(fmt::format(fmt::runtime(Localize("race_medal_target")), Localize(Medals::TextKey(medal)),
                               Utility::GetTimeString(*targets_.Of(medal))));
  }
}

}  // namespace game
