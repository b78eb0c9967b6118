#include "game/server/VSResult.h"

#include "game/data/GamePlayerPrefs.h"
#include "game/server/ServerRequest.h"
#include "game/server/TuningJson.h"
#include "sim/contract/ServerContract.h"

namespace game {

void VSResult::Update(int userId, bool isWin, std::function<void(std::int64_t code)> onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kResult, isWin ? "1" : "0")
      .Add(contract::field::kName, GamePlayerPrefs::GetUserName())
      .Add(contract::field::kTuningJson, TuningJson::Current());
  // Going through Read means that onFinish still runs, with kNoResponse, when there is no channel;
  // Write would drop it.
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                        if (onFinish) onFinish(code);
                      });
}

}  // namespace game
