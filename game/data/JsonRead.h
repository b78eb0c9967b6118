#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "game/data/DataError.h"

namespace game {

// Field readers for the data records. A missing or mistyped field is an authoring error, so each one
// throws with the field's name rather than quietly reading a zero.
template <typename T>
void ReadField(const nlohmann::json& record, const char* key, T& out) {
  auto it = record.find(key);
  if (it == record.end()) throw DataFormatError(std::string("missing key \"") + key + "\"");
  try {
    it->get_to(out);
  } catch (const nlohmann::json::exception&) {
    throw DataFormatError(std::string("key \"") + key + "\" has the wrong type (" + it->type_name() + ")");
  }
}

// Numbers only: nlohmann would otherwise turn true into 1 for an int field.
template <typename T>
void ReadNumber(const nlohmann::json& record, const char* key, T& out) {
  auto it = record.find(key);
  if (it == record.end()) throw DataFormatError(std::string("missing key \"") + key + "\"");
  if (!it->is_number()) {
    throw DataFormatError(std::string("key \"") + key + "\" must be a number, not " + it->type_name());
  }
  out = it->get<T>();
}

// A vector is written [x, y, z].
inline glm::vec3 ReadVec3(const nlohmann::json& value, std::string_view what) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number()) {
    throw DataFormatError(std::string(what) + " must be an array of three numbers");
  }
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Runs `readOne` over the array under `key`, naming the failing record's index in the error.
template <typename T, typename ReadOne>
std::vector<T> ReadRecords(const nlohmann::json& document, const char* key, ReadOne&& readOne) {
  if (!document.is_object()) throw DataFormatError("the document must be a JSON object");
  auto it = document.find(key);
  if (it == document.end() || !it->is_array()) {
    throw DataFormatError(std::string("the document needs an array \"") + key + "\"");
  }
  std::vector<T> records;
  records.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& record = (*it)[i];
    try {
      if (!record.is_object()) throw DataFormatError("must be an object");
      records.push_back(readOne(record));
    } catch (const DataFormatError& e) {
      throw DataFormatError(std::string(key) + "[" + std::to_string(i) + "]: " + e.what());
    }
  }
  return records;
}

}  // namespace game
