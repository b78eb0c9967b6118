#pragma once

#include <functional>
#include <string>

#include "game/base/Singleton.h"

namespace game {

// Asks the player whether to rate the game and, on yes, opens the game's store page. Whether it may ask
// at all is the caller's decision (once per installation). A desktop has no store app to take a
// "market://" link, so the page opened is the store's web page from the settings.
class ReviewManager : public Singleton<ReviewManager> {
 public:
  ReviewManager();

  int appleID = 0;
  std::string androidPackageName;

  void RequestReviewInApp();
  // The address yes opens.
  std::string StorePage() const;

 private:
  void ShowRequestReview(std::function<void()> onOk, std::function<void()> onNo);
};

}  // namespace game
