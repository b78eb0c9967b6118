#include "game/data/TipsData.h"

#include "game/data/JsonRead.h"

namespace game {

TipsData TipsData::FromJson(const nlohmann::json& j) {
  TipsData t;
  ReadNumber(j, "id", t.id);
  int group = 0;
  ReadNumber(j, "groupId", group);
  if (group != static_cast<int>(TipsGroup::Tips_0001) && group != static_cast<int>(TipsGroup::Tips_0010)) {
    throw DataFormatError("groupId " + std::to_string(group) + " is not a tips group");
  }
  t.groupId = static_cast<TipsGroup>(group);
  ReadField(j, "titleTextId", t.titleTextId);
  ReadField(j, "textId", t.textId);
  ReadField(j, "imagePath", t.imagePath);
  auto full = j.find("isImageFull");
  if (full == j.end() || !full->is_boolean()) throw DataFormatError("isImageFull must be true or false");
  t.isImageFull = full->get<bool>();
  return t;
}

}  // namespace game
