#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Main;
class Point;
class UIText;

// The gap to the ghost in a ghost race. At every checkpoint and goal the player enters, the race screen
// shows how far ahead (green, −) or behind (red, +) the player is of the ghost at that same zone, for a
// moment; at a goal it shows that lap's gap and the whole gap so far. The ghost's times are where its
// recorded path enters the same zones, by the rule the laps are counted with. It lives on the race's own
// object and the result screen reads its gaps.
class SplitTracker : public engine::Component {
 public:
  static constexpr float SHOW_TIME = 2.0f;
  static constexpr glm::vec4 AHEAD{0.36f, 1.0f, 0.42f, 1.0f};
  static constexpr glm::vec4 BEHIND{1.0f, 0.35f, 0.29f, 1.0f};
  static constexpr glm::vec4 EVEN{1.0f, 1.0f, 1.0f, 1.0f};

  // Listens to the zones `point` sees the player enter and times them on `race`'s clock.
  void Init(Main* race, Point* point);

  // Race times the player and the ghost entered each zone, in driving order (lap × 4 + zone).
  const std::vector<float>& playerCrossings() const { return player_; }
  const std::vector<float>& ghostCrossings() const { return ghost_; }
  // Whether a ghost run was there to be timed against.
  bool hasGhost() const { return ghostLoaded_ && !ghost_.empty(); }
  const std::string& ghostName() const { return ghostName_; }
  // Player minus ghost at crossing `index`: negative while the player is ahead.
  std::optional<float> Gap(size_t index) const;
  // Player's lap `lap` minus the ghost's same lap.
  std::optional<float> LapGap(int lap) const;
  // The gap at the last goal of the race, once the player has crossed it.
  std::optional<float> FinalGap() const;

  // "+0.123" / "-0.456" (three decimals), and the colour a gap is shown in.
  static std::string GapText(float gap);
  static glm::vec4 GapColor(float gap);

  // What the race screen shows now (empty when nothing).
  std::string shownGap() const;
  std::string shownLabel() const;
  glm::vec4 shownColor() const;
  bool splitShown() const;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void OnZone(int lap, int zone);
  void LoadGhost();
  void Show(const std::string& gap, const glm::vec4& color, const std::string& label);
  int Laps() const;

  engine::Ref<Main> race_;
  engine::Ref<Point> point_;
  std::vector<float> player_;
  std::vector<float> ghost_;
  bool ghostLoaded_ = false;
  std::string ghostName_;
  glm::vec3 lastPosition_{0.0f};
  float lastTime_ = 0.0f;
  bool hasLast_ = false;
  float showLeft_ = 0.0f;
  engine::Ref<engine::GameObject> panel_;
  UIText* gapText_ = nullptr;
  UIText* labelText_ = nullptr;
};

}  // namespace game
