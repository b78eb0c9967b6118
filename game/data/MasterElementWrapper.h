#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "sim/base/JsonRead.h"

namespace game {

// The JSON form of a master collection: {"masterArray": [record, …]} in file order. Each record type
// provides `static T FromJson(const nlohmann::json&)`.
template <typename T>
struct MasterElementWrapper {
  std::vector<T> masterArray;

  static MasterElementWrapper Parse(std::string_view jsonString) {
    nlohmann::json document = nlohmann::json::parse(jsonString);
    MasterElementWrapper wrapper;
    wrapper.masterArray =
        ReadRecords<T>(document, "masterArray", [](const nlohmann::json& r) { return T::FromJson(r); });
    return wrapper;
  }
};

}  // namespace game
