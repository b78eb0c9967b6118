#pragma once

#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinder.h"
#include "game/race/Medals.h"
#include "platform/prefs/DeviceLanguage.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class Main;
class UIText;

// The line under the lap times that says which medal this run is still on for: the medal, its time
// ("Gold 01:07:000") and a thin bar that runs down as the clock nears that time. When the clock passes
// it, the line moves on to the next slower medal; past bronze it says the run earns none. A course
// without missions, an online race and a cut-all race show no line. Children: "Icon", "Text",
// "Track/Fill".
class MedalPace : public engine::Component, public engine::ILayoutBindable {
 public:
  void Bind(engine::LayoutBinder& binder) override;

  // What the line shows now (None with `shown` false before the race is known or on a course
  // without medals).
  Medal medal() const { return medal_; }
  bool shown() const { return shown_; }
  // How much of the bar is left, 0…1.
  float remaining() const { return remaining_; }

 protected:
  void Update() override;

 private:
  void Show(Medal medal, float elapsed);
  // The medal's icon, words and colours; only when the medal or the language changes, not every frame.
  void Label(Medal medal);
  void Hide();

  engine::Ref<Main> race_;
  bool known_ = false;
  bool shown_ = false;
  MedalTargets targets_;
  Medal medal_ = Medal::None;
  // What the label was last written for: the medal and the language; unset before the first.
  std::optional<std::pair<Medal, platform::SystemLanguage>> labelled_;
  float remaining_ = 0.0f;
  engine::Image* icon_ = nullptr;
  UIText* text_ = nullptr;
  engine::Image* fill_ = nullptr;
  engine::RectTransform* fillRect_ = nullptr;
};

}  // namespace game
