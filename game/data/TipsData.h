#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/TipsGroup.h"

namespace game {

// One page of tips.
struct TipsData {
  int id = 0;
  TipsGroup groupId = TipsGroup::Tips_0001;
  std::string titleTextId;   // text key
  std::string textId;        // text key
  std::string imagePath;     // picture asset path
  bool isImageFull = false;  // the picture fills the page and the body text is not shown

  static TipsData FromJson(const nlohmann::json& j);
};

}  // namespace game
