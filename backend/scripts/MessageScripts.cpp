#include "backend/MessageJson.h"
#include "backend/RequestError.h"
#include "backend/Scripts.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;


std::optional<UserInfo> FindKnownUser(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero("user_id");
  return userId > 0 ? storage.FindUser(userId) : std::nullopt;
}

Json InsertUserMessage(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId("user_id");
  const std::string name = form.Name("name");
  const std::string message = MessageJson::Canonical("message_json", form.Text("message_json"));
  if (!storage.SaveMessage(userId, name, message)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

Json SelectUserMessage(const Form& form, Storage& storage) {
  const auto user = FindKnownUser(form, storage);
  if (!user)
    return Json{
        {"error", static_cast<int>(ErrorCode::kNotFound)}, {"user_id", "0"}, {"message_json", nullptr}};
  Json reply{{"error", 0}, {"user_id", Digits(user->id)}, {"message_json", nullptr}};
  if (user->messageJson) reply["message_json"] = *user->messageJson;
  return reply;
}

Json InsertAttachment(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId("user_id");
  const int64_t attachmentId = form.Integer("attachment_id", 0, Form::kMaxInt);
  if (!storage.SaveAttachment(userId, attachmentId)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

Json SelectAttachment(const Form& form, Storage& storage) {
  const auto user = FindKnownUser(form, storage);
  if (!user) return Json{{"error", static_cast<int>(ErrorCode::kNotFound)}, {"attachment_id", "0"}};
  return Json{{"error", 0}, {"attachment_id", Digits(user->attachmentId)}};
}

}  // namespace

void AddMessageScripts(ScriptTable& table) {
  table["insert_user_message.json.php"] = InsertUserMessage;
  table["select_user_message.json.php"] = SelectUserMessage;
  table["insert_attachment.json.php"] = InsertAttachment;
  table["select_attachment.json.php"] = SelectAttachment;
}

}  // namespace backend
