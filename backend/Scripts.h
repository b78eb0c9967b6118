#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "backend/Form.h"
#include "backend/Storage.h"

namespace backend {

// A script turns one checked form into one JSON reply. Refusals are thrown as RequestError.
using Script = std::function<nlohmann::ordered_json(const Form&, Storage&)>;
using ScriptTable = std::unordered_map<std::string, Script>;

// The thirteen scripts the game calls, keyed by script name ("create_user.json.php" …).
ScriptTable GameScripts();

void AddUserScripts(ScriptTable& table);
void AddRecordScripts(ScriptTable& table);
void AddReplayScripts(ScriptTable& table);
void AddMessageScripts(ScriptTable& table);

// Ids and counts the game reads as "strings of decimal digits" must be JSON strings.
inline std::string Digits(int64_t value) {
  return std::to_string(value);
}

}  // namespace backend
