#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class Main;

// The race screen's small course map, in the corner under the pause button: the course's outline,
// painted once when the race has built its grid (CourseMapPicture), and the player, the ghost and the
// online opponent as dots that follow them every frame. The "Course map" setting hides it for the race.
// It lives on the race's own object beside the race controller.
class CourseMap : public engine::Component, public engine::RectLayoutHook {
 public:
  // The most canvas units the course's picture takes; it keeps the grid's proportions inside. A square
  // or portrait window has room to spare under the pause button and shows it larger.
  static constexpr glm::vec2 MAX_SIZE{340.0f, 260.0f};
  static constexpr glm::vec2 NARROW_MAX_SIZE{480.0f, 400.0f};
  // The dark panel's border around the picture.
  static constexpr float PADDING = 12.0f;

  enum class Dot { Player = 0, Ghost = 1, Opponent = 2 };

  // Maps `race`'s course on its race screen, unless the player has turned the map off.
  void Init(Main* race);

  // Whether the map stands on the race screen.
  bool shown() const;
  bool painted() const { return painted_; }
  // Whether the dot is on the map, and where: (0, 0) the map's top-left, (1, 1) its bottom-right.
  bool DotShown(Dot dot) const;
  glm::vec2 DotPlace(Dot dot) const;

  // Sizes the map's panel around the picture, for the shape of the window it is laid out in.
  float AdjustLayout(engine::RectTransform& rect, const engine::PixelRect& parent,
                     float parentScale) override;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Paint();
  // The panel's size around the picture in a wide or a narrow window.
  glm::vec2 PanelSize(bool narrow) const;
  // Puts the dot on the map where `target` is, or hides it when there is none.
  void Follow(Dot dot, const engine::GameObject* target);

  engine::Ref<Main> race_;
  engine::Ref<engine::GameObject> map_;
  engine::Ref<engine::RectTransform> panel_;
  engine::Image* course_ = nullptr;
  std::array<engine::RectTransform*, 3> dots_{};
  bool enabled_ = false;
  bool painted_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace game
