#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/Form.h"
#include "backend/Storage.h"

namespace backend {

// One JSON reply: a document, or text a script has already written (the ranking writes its page
// straight out, which costs a fraction of building a document of fifty entries first).
class ScriptReply {
 public:
  ScriptReply(nlohmann::ordered_json json) : json_(std::move(json)) {}  // NOLINT: replies read as JSON
  static ScriptReply Text(std::string text) {
    ScriptReply reply(nullptr);
    reply.text_ = std::move(text);
    reply.isText_ = true;
    return reply;
  }
  std::string Dump() const& {
    return isText_ ? text_ : json_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // A reply on its way out hands over its text instead of copying it.
  std::string Dump() && {
    return isText_ ? std::move(text_)
                   : json_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  nlohmann::ordered_json Json() const { return isText_ ? nlohmann::ordered_json::parse(text_) : json_; }

 private:
  nlohmann::ordered_json json_;
  std::string text_;
  bool isText_ = false;
};

// A script turns one checked form into one JSON reply. Refusals are thrown as RequestError.
using Script = std::function<ScriptReply(const Form&, Storage&)>;
using ScriptTable = std::unordered_map<std::string, Script>;

// The scripts the game calls, keyed by script name ("create_user.json.php" …): the thirteen of the
// records, ghosts and messages, and the room services' directory.
class RunVerifier;

// How records are taken: `verifier` re-drives the runs that come with their inputs (none: every record
// is stored unverified, or refused when verified ones are required).
struct RecordRules {
  std::shared_ptr<const RunVerifier> verifier;
  // Refuse every record that is not verified, so the rankings hold only proved runs.
  bool requireVerified = false;
};

ScriptTable GameScripts(RecordRules rules = {});

void AddUserScripts(ScriptTable& table);
void AddRecordScripts(ScriptTable& table, RecordRules rules = {});
void AddReplayScripts(ScriptTable& table);
void AddMessageScripts(ScriptTable& table);

// Ids and counts the game reads as "strings of decimal digits" must be JSON strings.
inline std::string Digits(int64_t value) {
  return std::to_string(value);
}

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace backend
