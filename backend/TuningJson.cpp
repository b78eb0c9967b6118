#include "backend/TuningJson.h"

#include <nlohmann/json.hpp>

#include "backend/RequestError.h"

namespace backend {

std::string TuningJson::Canonical(std::string_view fieldName, std::string_view text) {
  const std::string field(fieldName);
  // Parsed into a document, so the size is bounded first: a field of nested brackets would cost
  // dozens of bytes of memory per byte of text.
  if (text.size() > game::contract::limit::kMaxTuningJsonBytes)
    throw RequestError::BadField(field, "too long");
  const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) throw RequestError::BadField(field, "not a JSON object");

  nlohmann::ordered_json canonical = nlohmann::ordered_json::object();
  int64_t points = 0;
  for (const char* key : {"speed", "steering", "accel"}) {
    const auto it = parsed.find(key);
    if (it == parsed.end() || !it->is_number_integer()) {
      throw RequestError::BadField(field, std::string("\"") + key + "\" missing or not an integer");
    }
    const int64_t level = it->get<int64_t>();
    if (level < 0 || level > kMaxLevel) {
      throw RequestError::BadField(field, std::string("\"") + key + "\" out of range");
    }
    points += level;
    canonical[key] = level;
  }
  if (points > kMaxPoints) throw RequestError::BadField(field, "more tuning points than a mower has");
  return canonical.dump();
}

}  // namespace backend
