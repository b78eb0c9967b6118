#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/ControllerPanel.h"

namespace game {

// Keyboard and gamepad play on a desktop, through the very pointer events the touch controls take: a
// held key per side is a thumb resting on that steering area, Shift (or a shoulder button) turns it
// into a wide outward drag, both sides at once brake, and a key taps the boost button. So there is only
// one driving model, whatever the player holds.
class DesktopControls : public engine::Component {
 public:
  // Pointer ids of the two keyboard "thumbs", apart from the mouse (-1) and real fingers (0 and up).
  static constexpr int LEFT_THUMB_ID = -10;
  static constexpr int RIGHT_THUMB_ID = -11;
  static constexpr int BOOST_ID = -12;
  // How far a wide drag reaches, in screen pixels: well past the drag threshold of the motion model.
  static constexpr float WIDE_DRAG = 40.0f;

  engine::Ref<ControllerPanel> panel;

  struct Held {
    bool left = false;
    bool right = false;
    bool wide = false;
    bool boost = false;
  };
  // What the keyboard and the pads hold this frame.
  static Held Read();
  // Feeds one frame of held controls to the panel.
  void Apply(const Held& held);

 protected:
  void Update() override;

 private:
  struct Side {
    bool held = false;
    bool dragging = false;
  };
  void ApplySide(Side& side, bool held, bool wide, bool right);
  bool Usable() const;

  Side left_;
  Side right_;
  bool boost_ = false;
};

}  // namespace game
