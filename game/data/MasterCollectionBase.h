#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/MasterElementWrapper.h"

namespace game {

template <typename TKey>
struct MasterKeyHash : std::hash<TKey> {};

// Text keys are looked up by string_view, so a literal key costs no allocation. Not noexcept, so that
// the index keeps each key's hash and a lookup never rehashes the keys it passes.
template <>
struct MasterKeyHash<std::string> {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// A keyed collection of master records: the records in file order, and an index by id. Loaded once at
// start-up and read-only afterwards; callers hold pointers to the records for the life of the process.
template <typename TKey, typename TValue>
class MasterCollectionBase {
 public:
  using Dictionary = std::unordered_map<TKey, const TValue*, MasterKeyHash<TKey>, std::equal_to<>>;

  std::vector<TValue> masterList;
  Dictionary masterDictionary;
  bool ready = false;

  MasterCollectionBase() = default;
  // The index points into masterList, so a copy would point into the wrong list.
  MasterCollectionBase(const MasterCollectionBase&) = delete;
  MasterCollectionBase& operator=(const MasterCollectionBase&) = delete;
  MasterCollectionBase(MasterCollectionBase&&) noexcept = default;
  MasterCollectionBase& operator=(MasterCollectionBase&&) noexcept = default;
  virtual ~MasterCollectionBase() = default;

  // Rebuilds the index; the first record with an id wins.
  virtual void Init() {
    masterDictionary = Dictionary();
    masterDictionary.reserve(masterList.size());
    for (const TValue& record : masterList) masterDictionary.emplace(record.id, &record);
    ready = true;
  }

  virtual const TValue* Get(const TKey& key) const {
    auto it = masterDictionary.find(key);
    if (it != masterDictionary.end()) return it->second;
    engine::Debug::LogWarning("{} not found", key);
    return nullptr;
  }

  // Fills `instance` from the JSON form, dropping records whose id was already seen.
  template <typename TCollection>
  static TCollection& LoadFromJson(TCollection& instance, std::string_view jsonString) {
    MasterElementWrapper<TValue> wrapper = MasterElementWrapper<TValue>::Parse(jsonString);
    instance.masterList = std::vector<TValue>();
    instance.masterDictionary = Dictionary();
    instance.masterList.reserve(wrapper.masterArray.size());
    std::unordered_map<TKey, bool, MasterKeyHash<TKey>, std::equal_to<>> seen;
    for (TValue& record : wrapper.masterArray) {
      if (!seen.emplace(record.id, true).second) {
        if (engine::Debug::logEnabled())
          engine::Debug::Write("error", fmt::format("key duplicated:{}", record.id));
        continue;
      }
      instance.masterList.push_back(std::move(record));
    }
    // Indexed only once the list has stopped growing, so the pointers stay valid.
    for (const TValue& record : instance.masterList) instance.masterDictionary.emplace(record.id, &record);
    return instance;
  }
};

}  // namespace game
