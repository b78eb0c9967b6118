#pragma once

#include <functional>

namespace game {

// Signs the player in to the games service once per run and remembers whether that worked.
class AuthUtility {
 public:
  static bool authFlag;
  static bool AuthFlag() { return authFlag; }

  // Signs in unless already signed in; `callback` (may be empty) hears the outcome.
  static void Auth(std::function<void(bool)> callback);

  static void Reset() { authFlag = false; }
};

}  // namespace game
