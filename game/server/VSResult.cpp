#include "game/server/VSResult.h"

#include "game/data/GamePlayerPrefs.h"
#include "game/server/ServerRequest.h"
#include "game/server/TuningJson.h"

namespace game {

void VSResult::Update(int userId, bool isWin, std::function<void(std::int64_t code)> onFinish) {
  platform::HttpForm fields;
  fields.Add("user_id", userId)
      .Add("result", isWin ? "1" : "0")
      .Add("name", GamePlayerPrefs::GetUserName())
      .Add("tuning_json", TuningJson::Current());
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                        if (onFinish) onFinish(code);
                      });
}

}  // namespace game
