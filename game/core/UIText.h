#pragma once

#include <string>

#include "engine/ui/Text.h"

namespace game {

// A label that localises itself from its key when created; outside text set through SetPlainText is
// escaped, so a player's name with markup in it shows exactly as typed.
class UIText : public engine::Text {
 public:
  std::string masterTextId;

  void SetPlainText(std::string_view outsideText);

 protected:
  void Awake() override;
};

}  // namespace game
