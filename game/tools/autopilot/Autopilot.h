#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "game/tools/autopilot/RouteFinder.h"

namespace game {

class LawnMower;
class Point;
class Stage;

// A developer's robot driver. It plans a route over the field grid and drives the mower along it with
// nothing but the calls the touch controls make: a thumb down or up on either steering area, a wide
// drag, both thumbs to brake, and the boost button. On a cut-all course it hunts the nearest uncut
// grass instead.
class Autopilot {
 public:
  Autopilot(LawnMower& mower, const Stage& stage);

  // Route through the checkpoints and the goal for `laps` laps, starting from the mower's position.
  void PlanLaps(const Point& point, int laps);
  void PlanCutAll();

  // Looks at the mower and sets the controls for the coming frame.
  void Drive();

  const std::vector<glm::vec2>& route() const { return route_; }

 private:
  void FollowRoute();
  void HuntGrass();
  void Steer(float desired, bool brake);
  void SetSide(bool right, bool held, bool wide);
  glm::ivec2 MowerCell() const;
  float TurnAhead(size_t from, float distance) const;

  LawnMower& mower_;
  const Stage& stage_;
  RouteFinder finder_;
  std::vector<glm::vec2> route_;
  size_t index_ = 0;
  bool cutAll_ = false;
  int framesToReplan_ = 0;
  glm::ivec2 grassTarget_{-1, -1};
  bool rightHeld_ = false;
  bool leftHeld_ = false;
  bool rightWide_ = false;
  bool leftWide_ = false;
};

}  // namespace game
