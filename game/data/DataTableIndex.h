#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "sim/base/DataError.h"

namespace game {

// Builds a table's index by key. Keys must be unique: a second record with a key already seen is a data
// error, because nothing could tell which of the two the designer meant.
// `listKey` names the table's array in its JSON form, so the error can point at the repeated record.
template <typename Record, typename Key, typename KeyOf>
std::unordered_map<Key, const Record*> BuildTableIndex(const std::vector<Record>& list, const char* listKey,
                                                       const char* keyName, KeyOf keyOf) {
  std::unordered_map<Key, const Record*> index;
  index.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Record& record = list[i];
    if (!index.emplace(keyOf(record), &record).second) {
      throw DataFormatError(std::string("duplicate ") + keyName + " " + std::to_string(keyOf(record)),
                            {std::string(listKey), i, std::string(keyName)});
    }
  }
  return index;
}

}  // namespace game
