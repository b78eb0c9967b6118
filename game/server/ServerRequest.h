#pragma once

#include <string_view>

#include "game/server/Communication.h"

namespace game {

// How the endpoints reach the channel, with the two rules for a run that has none: a write is simply
// not sent (its caller never waits on it), while a read finishes at once with no response, so a
// screen or the race start waiting for it moves on instead of waiting forever.
class ServerRequest {
 public:
  static void Read(std::string_view script, const platform::HttpForm& fields,
                   Communication::OnFinish onFinish);
  // True when the post went out.
  static bool Write(std::string_view script, const platform::HttpForm& fields,
                    Communication::OnFinish onFinish);
};

}  // namespace game
