#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// Master form of a tips page. The running game reads the tips data table.
struct MasterTips : MasterElement<int> {
  // A plain number that is not checked against TipsGroup; TipsData accepts only the enum's values.
  int groupId = 0;
  std::string titleTextId;
  std::string textId;
  std::string imagePath;
  // A number in this format, whereas TipsData::FromJson demands a JSON true or false, so records
  // cannot be moved between the two unchanged.
  int isImageFull = 0;

  MasterTips() = default;
  MasterTips(int id, int groupId, std::string titleTextId, std::string textId, std::string imagePath,
             int isImageFull)
      : MasterElement(id),
        groupId(groupId),
        titleTextId(std::move(titleTextId)),
        textId(std::move(textId)),
        imagePath(std::move(imagePath)),
        isImageFull(isImageFull) {}

  static MasterTips FromJson(const nlohmann::json& j) {
    MasterTips r;
    ReadNumber(j, "id", r.id);
    ReadNumber(j, "groupId", r.groupId);
    ReadField(j, "titleTextId", r.titleTextId);
    ReadField(j, "textId", r.textId);
    ReadField(j, "imagePath", r.imagePath);
    ReadNumber(j, "isImageFull", r.isImageFull);
    return r;
  }
};

}  // namespace game
