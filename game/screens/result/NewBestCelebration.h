#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The result's cheer for a new best time: a ring flashes and a burst of confetti flies up from the time
// and falls over the screen, the time grows into place, the badge pops, and a jingle plays. It is drawn
// over the result but takes no touches, and it waits for nothing: the result goes on beneath it at its
// own pace. It removes itself when the last piece has fallen.
class NewBestCelebration : public engine::Component {
 public:
  static constexpr int PIECES = 72;
  // From the result's opening: the panel has popped most of the way in.
  static constexpr float DELAY = 0.35f;
  static constexpr float GROW_TIME = 0.8f;
  // The longest a piece lives after the burst.
  static constexpr float LIFETIME = 2.3f;

  // Starts the celebration over `view` (the result's root), around `time` (the best time's text) and
  // `badge` (the new-best badge, or null).
  static NewBestCelebration* Play(engine::GameObject& view, engine::RectTransform* time,
                                  engine::RectTransform* badge);

  bool burst() const { return burst_; }
  // Pieces still in the air.
  int piecesFlying() const;
  // Whether the jingle was started (false when sound is off or muted).
  bool soundStarted() const { return soundStarted_; }

 protected:
  void Update() override;

 private:
  struct Piece {
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    glm::vec2 size{0.0f};
    float spin = 0.0f;
    float phase = 0.0f;
    float life = 0.0f;
  };

  void Build();
  void Burst();
  void PlaySound();

  engine::Ref<engine::RectTransform> time_;
  engine::Ref<engine::RectTransform> badge_;
  engine::RectTransform* ring_ = nullptr;
  engine::Image* ringImage_ = nullptr;
  std::vector<Piece> pieces_;
  float age_ = 0.0f;
  bool burst_ = false;
  bool soundStarted_ = false;
};

}  // namespace game
