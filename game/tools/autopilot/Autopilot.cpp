#include "game/tools/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/course/BoxZone.h"
#include "game/course/FieldLayers.h"
#include "game/course/Stage.h"
#include "game/mower/LawnMower.h"
#include "game/race/Point.h"

namespace game {

namespace {

constexpr float PI = 3.14159265f;
// Pixels of a wide drag: well past the 10-pixel dead zone of the controls.
constexpr float WIDE_DRAG = 40.0f;

glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// Signed angle from `from` to `to` on the ground, positive to the right (clockwise seen from above).
float SignedAngle(glm::vec2 from, glm::vec2 to) {
  const float cross = from.y * to.x - from.x * to.y;
  const float dot = from.x * to.x + from.y * to.y;
  return std::atan2(cross, dot);
}

glm::ivec2 CellOf(glm::vec2 p) {
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

}  // namespace

Autopilot::Autopilot(LawnMower& mower, const Stage& stage)
    : mower_(mower), stage_(stage), finder_(stage, FieldLayers::OBSTACLE_LAYER) {}

glm::ivec2 Autopilot::MowerCell() const {
  return CellOf(Flat(mower_.transform().position()));
}

void Autopilot::PlanLaps(const Point& point, int laps) {
  cutAll_ = false;
  route_.clear();
  index_ = 0;
  std::vector<glm::ivec2> targets;
  const BoxZone* zones[] = {point.point0.get(), point.point1.get(), point.point2.get(), point.goal.get()};
  for (int lap = 0; lap < laps; ++lap) {
    for (const BoxZone* zone : zones) {
      if (zone == nullptr) continue;
      targets.push_back(finder_.NearestPassable(CellOf(Flat(zone->transform().position()))));
    }
  }
  // Drive on through the goal after the last lap, as a player would.
  if (zones[0] != nullptr)
    targets.push_back(finder_.NearestPassable(CellOf(Flat(zones[0]->transform().position()))));
  glm::ivec2 from = finder_.NearestPassable(MowerCell());
  for (const glm::ivec2 to : targets) {
    finder_.Solve(from);
    std::vector<glm::vec2> leg = finder_.PathTo(to);
    if (!route_.empty() && !leg.empty()) leg.erase(leg.begin());
    route_.insert(route_.end(), leg.begin(), leg.end());
    from = to;
  }
}

void Autopilot::PlanCutAll() {
  cutAll_ = true;
  route_.clear();
  index_ = 0;
  framesToReplan_ = 0;
}

void Autopilot::Drive() {
  if (cutAll_) HuntGrass();
  if (!route_.empty()) FollowRoute();
}

float Autopilot::TurnAhead(size_t from, float distance) const {
  float travelled = 0.0f;
  float turn = 0.0f;
  for (size_t k = from + 1; k + 1 < route_.size() && travelled < distance; ++k) {
    const glm::vec2 a = route_[k] - route_[k - 1];
    const glm::vec2 b = route_[k + 1] - route_[k];
    if (glm::dot(a, a) < 1e-8f || glm::dot(b, b) < 1e-8f) continue;
    turn += std::abs(SignedAngle(a, b));
    travelled += std::sqrt(glm::dot(a, a));
  }
  return turn;
}

void Autopilot::FollowRoute() {
  const glm::vec2 p = Flat(mower_.transform().position());
  const glm::vec2 forward = glm::normalize(Flat(mower_.transform().forward()));
  const float speed = mower_.GetSpeed();

  // Progress along the route: the nearest point a little way ahead of the last one.
  size_t best = index_;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t k = index_; k < std::min(route_.size(), index_ + 40); ++k) {
    const glm::vec2 d = route_[k] - p;
    const float dd = glm::dot(d, d);
    if (dd < bestDistance) {
      bestDistance = dd;
      best = k;
    }
  }
  index_ = best;

  const float lookahead = 2.0f + 0.3f * std::max(speed, 0.0f);
  size_t target = index_;
  while (target + 1 < route_.size() && glm::length(route_[target] - p) < lookahead) ++target;
  const glm::vec2 toTarget = route_[target] - p;
  const float distance = std::max(glm::length(toTarget), 0.5f);
  const float error = distance > 1e-4f ? SignedAngle(forward, toTarget) : 0.0f;

  // Pure pursuit: the yaw rate (the mower's steering value, in degrees per second) of the arc that
  // meets the target point.
  const float rate = std::max(std::abs(speed), 3.0f) * 2.0f * std::sin(error) / distance;
  float desired = rate * 180.0f / PI;
  if (std::abs(error) > PI / 3.0f) desired = error > 0.0f ? 1e4f : -1e4f;
  bool brake = speed > 4.0f && std::abs(error) > 1.1f;
  if (cutAll_ && speed > 1.5f) {
    // A patch inside the circle the mower turns at this speed can never be reached by turning harder:
    // it would circle it for good. Braking with the wheel held tightens the circle until it can.
    const float yawRate = std::max(mower_.tuningData.GetSteeringAngleMax(), 1.0f) * PI / 180.0f;
    const float radius = speed / yawRate;
    const glm::vec2 normal(-forward.y, forward.x);
    const float fromCentre = std::min(glm::length(route_[target] - (p + normal * radius)),
                                      glm::length(route_[target] - (p - normal * radius)));
    if (fromCentre < radius * 0.95f) brake = true;
  }
  Steer(desired, brake);

  if (mower_.CanBoost() && std::abs(error) < 0.15f && TurnAhead(index_, 10.0f) < 0.6f) mower_.PushAccel();
}

void Autopilot::HuntGrass() {
  if (framesToReplan_-- > 0) {
    const FieldObject* f = stage_.GetField(glm::vec3(grassTarget_.x + 0.5f, 0.0f, grassTarget_.y + 0.5f));
    if (f != nullptr && f->IsActive() && index_ + 1 < route_.size()) return;
  }
  framesToReplan_ = 12;
  const glm::ivec2 from = finder_.NearestPassable(MowerCell());
  finder_.Solve(from);
  const glm::vec2 p = Flat(mower_.transform().position());
  const glm::vec2 forward = glm::normalize(Flat(mower_.transform().forward()));
  float bestScore = std::numeric_limits<float>::max();
  glm::ivec2 best{-1, -1};
  for (int y = 0; y < stage_.height; ++y) {
    for (int x = 0; x < stage_.width; ++x) {
      const FieldObject* f = stage_.GetField(glm::vec3(x + 0.5f, 0.0f, y + 0.5f));
      if (f == nullptr || f->gameObject()->layer() != FieldLayers::GRASS_LAYER || !f->IsActive()) continue;
      const float cost = finder_.CostTo({x, y});
      if (!std::isfinite(cost)) continue;
      // Grass straight ahead is cheaper than grass behind: turning round costs a mower dearly.
      const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - p;
      const float behind = glm::length(d) > 0.5f ? 1.0f - glm::dot(glm::normalize(d), forward) : 0.0f;
      const float score = cost + 6.0f * behind;
      if (score < bestScore) {
        bestScore = score;
        best = {x, y};
      }
    }
  }
  grassTarget_ = best;
  route_.clear();
  index_ = 0;
  if (best.x < 0) {
    Steer(0.0f, false);
    return;
  }
  route_ = finder_.PathTo(best);
  // Carry on a little past the patch so the mower drives over it rather than stopping short.
  if (route_.size() >= 2) {
    const glm::vec2 last = route_.back();
    const glm::vec2 dir = last - route_[route_.size() - 2];
    if (glm::dot(dir, dir) > 1e-6f) route_.push_back(last + glm::normalize(dir) * 2.0f);
  }
}

void Autopilot::Steer(float desired, bool brake) {
  if (brake) {
    SetSide(true, true, false);
    SetSide(false, true, false);
    return;
  }
  const float steering = mower_.GetSteering();
  const float band = std::max(mower_.tuningData.GetSteeringAdd(), 0.5f);
  const float gap = desired - steering;
  const bool wide = std::abs(gap) > 30.0f;
  if (gap > band) {
    SetSide(false, false, false);
    SetSide(true, true, wide);
  } else if (gap < -band) {
    SetSide(true, false, false);
    SetSide(false, true, wide);
  } else {
    SetSide(true, false, false);
    SetSide(false, false, false);
  }
}

void Autopilot::SetSide(bool right, bool held, bool wide) {
  bool& isHeld = right ? rightHeld_ : leftHeld_;
  bool& isWide = right ? rightWide_ : leftWide_;
  // A wide drag keeps its extra increment until the thumb lifts; to steer gently again, lift it.
  if (isHeld && (!held || (isWide && !wide))) {
    if (right) {
      mower_.ReleaseRightSteering();
    } else {
      mower_.ReleaseLeftSteering();
    }
    isHeld = false;
    isWide = false;
    // Lifting one thumb resets the shared drag increment, so the other side's drag is gone as well.
    (right ? leftWide_ : rightWide_) = false;
  }
  if (!held) return;
  if (!isHeld) {
    if (right) {
      mower_.SteeringRight();
    } else {
      mower_.SteeringLeft();
    }
    isHeld = true;
  }
  if (wide && !isWide) {
    mower_.BeginDrift();
    if (right) {
      mower_.PushRightSteering(WIDE_DRAG);
    } else {
      mower_.PushLeftSteering(-WIDE_DRAG);
    }
    isWide = true;
  }
}

}  // namespace game
