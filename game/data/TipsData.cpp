#include "game/data/TipsData.h"

#include "sim/base/JsonRead.h"

namespace game {

TipsData TipsData::FromJson(const nlohmann::json& j) {
  TipsData t;
  ReadNumber(j, "id", t.id, NumberRange<int>{0, 999'999});
  int group = 0;
  ReadNumber(j, "groupId", group);
  if (group != static_cast<int>(TipsGroup::Tips_0001) && group != static_cast<int>(TipsGroup::Tips_0010)) {
    throw DataFormatError("groupId " + std::to_string(group) + " is not a tips group",
                          {std::string("groupId")});
  }
  t.groupId = static_cast<TipsGroup>(group);
  ReadField(j, "titleTextId", t.titleTextId);
  ReadField(j, "textId", t.textId);
  ReadField(j, "imagePath", t.imagePath);
  auto full = j.find("isImageFull");
  if (full == j.end() || !full->is_boolean()) {
    std::vector<DataFormatError::Step> at;
    if (full != j.end()) at.emplace_back(std::string("isImageFull"));
    throw DataFormatError("isImageFull must be true or false", std::move(at));
  }
  t.isImageFull = full->get<bool>();
  return t;
}

}  // namespace game
