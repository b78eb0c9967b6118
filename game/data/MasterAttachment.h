#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// A decorative attachment for the mower: its name is a text key, its model comes from
// "Decoration/<assetName>" and its picture from "Decoration/thumbnail/<thumbnailName>".
struct MasterAttachment : MasterElement<int> {
  std::string name;
  std::string assetName;
  std::string thumbnailName;

  MasterAttachment() = default;
  MasterAttachment(int id, std::string name, std::string assetName, std::string thumbnailName)
      : MasterElement(id),
        name(std::move(name)),
        assetName(std::move(assetName)),
        thumbnailName(std::move(thumbnailName)) {}

  static MasterAttachment FromJson(const nlohmann::json& j) {
    MasterAttachment r;
    ReadNumber(j, "id", r.id, NumberRange<int>{0, 999'999});
    ReadField(j, "name", r.name);
    ReadField(j, "assetName", r.assetName);
    ReadField(j, "thumbnailName", r.thumbnailName);
    return r;
  }
};

}  // namespace game
