#include "backend/MessageJson.h"
#include "backend/RequestError.h"
#include "backend/Scripts.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

namespace field = game::contract::field;
namespace script = game::contract::script;
namespace limit = game::contract::limit;

using Json = nlohmann::ordered_json;

// A user id of 0 gives an empty result without touching storage, so callers handle "no id" and "no
// such user" alike.
std::optional<UserInfo> FindKnownUser(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero(field::kUserId);
  return userId > 0 ? storage.FindUser(userId) : std::nullopt;
}

Json InsertUserMessage(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId(field::kUserId);
  const std::string name = form.Name(field::kName);
  const std::string message = MessageJson::Canonical(field::kMessageJson, form.Text(field::kMessageJson));
  // Every field is read before this write, so an exception from any of them leaves nothing stored.
  if (!storage.SaveMessage(userId, name, message)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

Json SelectUserMessage(const Form& form, Storage& storage) {
  const auto user = FindKnownUser(form, storage);
  if (!user)
    return Json{
        {"error", static_cast<int>(ErrorCode::kNotFound)}, {"user_id", "0"}, {"message_json", nullptr}};
  // A known user without a message still gets error 0, with message_json left null; only the error
  // value separates that from an unknown user.
  Json reply{{"error", 0}, {"user_id", Digits(user->id)}, {"message_json", nullptr}};
  if (user->messageJson) reply["message_json"] = *user->messageJson;
  return reply;
}

Json InsertAttachment(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId(field::kUserId);
  const int64_t attachmentId = form.Integer(field::kAttachmentId, 0, Form::kMaxInt);
  if (!storage.SaveAttachment(userId, attachmentId)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

Json SelectAttachment(const Form& form, Storage& storage) {
  const auto user = FindKnownUser(form, storage);
  // Uploads accept 0 as an attachment id, so callers must look at error, not at "0", to recognise
  // an unknown user.
  if (!user) return Json{{"error", static_cast<int>(ErrorCode::kNotFound)}, {"attachment_id", "0"}};
  return Json{{"error", 0}, {"attachment_id", Digits(user->attachmentId)}};
}

}  // namespace

// Assigning by name replaces any handler already in the table under that script name.
void AddMessageScripts(ScriptTable& table) {
  table[std::string(script::kInsertUserMessage)] = InsertUserMessage;
  table[std::string(script::kSelectUserMessage)] = SelectUserMessage;
  table[std::string(script::kInsertAttachment)] = InsertAttachment;
  table[std::string(script::kSelectAttachment)] = SelectAttachment;
}

}  // namespace backend
