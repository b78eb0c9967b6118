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

  // Sets every label that has a key again from the texts of the display language (after the player
  // switched it), hidden ones included. Labels filled by code are their screens' to refresh.
  static void RelocalizeAll();

 protected:
  void Awake() override;

 private:
  void Relocalize();
};

}  // namespace game
