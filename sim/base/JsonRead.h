#pragma once

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sim/base/DataError.h"

namespace game {

// Field readers for the data records. A missing or mistyped field is an authoring error, so each one
// throws with the field's name rather than quietly reading a zero. Each error carries the path of the
// value at fault, so the message can name its line.
template <typename T>
void ReadField(const nlohmann::json& record, const char* key, T& out) {
  auto it = record.find(key);
  if (it == record.end()) throw DataFormatError(std::string("missing key \"") + key + "\"");
  try {
    it->get_to(out);
  } catch (const nlohmann::json::exception&) {
    throw DataFormatError(std::string("key \"") + key + "\" has the wrong type (" + it->type_name() + ")",
                          {std::string(key)});
  }
}

// The inclusive range a number read from data may take. The defaults are what the type can hold, so
// every number at least converts without loss of range; loaders narrow them to what the game can use.
template <typename T>
struct NumberRange {
  T min = std::numeric_limits<T>::lowest();
  T max = std::numeric_limits<T>::max();
};

// One number: whole numbers for integer fields, finite numbers for floating ones, within `range`.
// Never a boolean (nlohmann would otherwise turn true into 1 for an int field).
template <typename T>
T ReadNumberValue(const nlohmann::json& value, std::string_view name, NumberRange<T> range = {}) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (!value.is_number())
    throw DataFormatError(fmt::format("{} must be a number, not {}", name, value.type_name()));
  if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer())
      throw DataFormatError(fmt::format("{} must be a whole number, not {}", name, value.dump()));
    auto within = [&](auto v) {
      return std::cmp_greater_equal(v, range.min) && std::cmp_less_equal(v, range.max);
    };
    const bool inside =
        value.is_number_unsigned() ? within(value.get<std::uint64_t>()) : within(value.get<std::int64_t>());
    if (!inside)
      throw DataFormatError(fmt::format("{} is {}, outside {}…{}", name, value.dump(), range.min, range.max));
    return value.get<T>();
  } else {
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < static_cast<double>(range.min) || v > static_cast<double>(range.max))
      throw DataFormatError(fmt::format("{} is {}, outside {}…{}", name, value.dump(), range.min, range.max));
    return static_cast<T>(v);
  }
}

template <typename T>
void ReadNumber(const nlohmann::json& record, const char* key, T& out, NumberRange<T> range = {}) {
  auto it = record.find(key);
  if (it == record.end()) throw DataFormatError(std::string("missing key \"") + key + "\"");
  try {
    out = ReadNumberValue<T>(*it, std::string("key \"") + key + "\"", range);
  } catch (const DataFormatError& e) {
    throw e.Within({std::string(key)}, "");
  }
}

// A vector is written [x, y, z], each coordinate within `range`.
inline glm::vec3 ReadVec3(const nlohmann::json& value, std::string_view what, NumberRange<float> range = {}) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number()) {
    throw DataFormatError(std::string(what) + " must be an array of three numbers");
  }
  glm::vec3 v;
  for (std::size_t i = 0; i < 3; ++i) {
    try {
      v[static_cast<glm::length_t>(i)] =
          ReadNumberValue<float>(value[i], fmt::format("{}[{}]", what, i), range);
    } catch (const DataFormatError& e) {
      throw e.Within({i}, "");
    }
  }
  return v;
}

// The vector under `key` of a record.
inline glm::vec3 ReadVec3Field(const nlohmann::json& record, const char* key, NumberRange<float> range = {}) {
  auto it = record.find(key);
  if (it == record.end()) throw DataFormatError(std::string("missing key \"") + key + "\"");
  try {
    return ReadVec3(*it, key, range);
  } catch (const DataFormatError& e) {
    throw e.Within({std::string(key)}, "");
  }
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
      throw e.Within({std::string(key), i}, std::string(key) + "[" + std::to_string(i) + "]: ");
    }
  }
  return records;
}

}  // namespace game
