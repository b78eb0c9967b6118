#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/data/DataError.h"

namespace game {

// Builds a table's index by key. Keys must be unique: a second record with a key already seen is a data
// error, because nothing could tell which of the two the designer meant.
template <typename Record, typename Key, typename KeyOf>
std::unordered_map<Key, const Record*> BuildTableIndex(const std::vector<Record>& list, const char* keyName,
                                                       KeyOf keyOf) {
  std::unordered_map<Key, const Record*> index;
  index.reserve(list.size());
  for (const Record& record : list) {
    if (!index.emplace(keyOf(record), &record).second) {
      throw DataFormatError(std::string("duplicate ") + keyName + " " + std::to_string(keyOf(record)));
    }
  }
  return index;
}

}  // namespace game
