#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// One player-facing text in both languages, found by its text key.
struct MasterText : MasterElement<std::string> {
  std::string japanese;
  std::string english;

  MasterText() = default;
  MasterText(std::string id, std::string japanese, std::string english)
      : MasterElement(std::move(id)), japanese(std::move(japanese)), english(std::move(english)) {}

  static MasterText FromJson(const nlohmann::json& j) {
    MasterText r;
    // The key is a string here, so it is read with ReadField, not ReadNumber as in the records
    // with int ids.
    ReadField(j, "id", r.id);
    ReadField(j, "japanese", r.japanese);
    ReadField(j, "english", r.english);
    return r;
  }
};

}  // namespace game
