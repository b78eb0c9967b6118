/*
 * Reads a cell as integer or text whichever of the two the driver delivered, with NULL read as 0
 * or an empty string.
 */
#include "backend/SqlConnection.h"

#include <charconv>

namespace backend {

int64_t SqlRow::Int(size_t column) const {
  const SqlValue& cell = cells_.at(column);
  if (const auto* value = std::get_if<int64_t>(&cell)) return *value;
  if (const auto* text = std::get_if<std::string>(&cell)) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Checking the end matters because from_chars stops without error at a foreign character:
    // "12a" gives 12 with "a" left over.
    if (ec == std::errc() && end == text->data() + text->size()) return value;
    throw SqlError("column " + std::to_string(column) + " is not an integer");
  }
  return 0;
}

std::string SqlRow::Text(size_t column) const {
  const SqlValue& cell = cells_.at(column);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* value = std::get_if<int64_t>(&cell)) return std::to_string(*value);
  return {};
}

}  // namespace backend
