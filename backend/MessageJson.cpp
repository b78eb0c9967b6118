#include "backend/MessageJson.h"

#include <nlohmann/json.hpp>

#include "backend/RequestError.h"
#include "backend/TextRules.h"

namespace backend {

std::string MessageJson::Canonical(std::string_view fieldName, std::string_view text) {
  const std::string field(fieldName);
  // Parsed into a document, so the size is bounded first (see TuningJson).
  if (text.size() > game::contract::limit::kMaxMessageJsonBytes)
    throw RequestError::BadField(field, "too long");
  const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) throw RequestError::BadField(field, "not a JSON object");

  nlohmann::ordered_json canonical = nlohmann::ordered_json::object();
  for (const char* key : {"beforeStartMessage", "startMessage", "goalMessage"}) {
    const auto it = parsed.find(key);
    if (it == parsed.end() || !it->is_string()) {
      throw RequestError::BadField(field, std::string("\"") + key + "\" missing or not a string");
    }
    const auto& message = it->get_ref<const std::string&>();
    const auto length = CountPrintableCodePoints(message);
    if (!length || *length > kMaxMessageLength) {
      throw RequestError::BadField(field, std::string("\"") + key + "\" too long or not printable");
    }
    canonical[key] = message;
  }
  return canonical.dump();
}

}  // namespace backend
