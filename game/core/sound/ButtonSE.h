#pragma once

#include "game/core/sound/SE.h"

namespace game {

// The sound a button makes when a click is accepted.
enum class ButtonSE { OK = 0, Cancel = 1, Slide = 2, Inactive = 3 };

// The effect clip that plays a button sound.
constexpr SE ToSE(ButtonSE sound) {
  switch (sound) {
    case ButtonSE::OK:
      return SE::Ok;
    case ButtonSE::Cancel:
      return SE::Cancel;
    case ButtonSE::Slide:
      return SE::Slide;
    case ButtonSE::Inactive:
      return SE::Inactive;
  }
  return SE::Ok;
}

}  // namespace game
