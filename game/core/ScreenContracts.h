#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/CourseData.h"
#include "game/data/TipsData.h"

namespace game {

// What a caller on a lower floor may ask of a screen it opens by name. The race opens its result and
// ranking, the game events open registration, language and tips, and screens open one another; each
// adds the view through the view manager and reaches it through one of these, so no include climbs.

// "resultView": the coins, the bonus offer and the missions after a time attack.
class IRaceResultScreen {
 public:
  virtual ~IRaceResultScreen() = default;
  virtual void Init(int score, const CourseData& data, std::function<void()> onClose) = 0;
};

// A screen that follows a finished race ("rankingView", and "eventView" after a one-way course).
class IAfterRaceScreen {
 public:
  virtual ~IAfterRaceScreen() = default;
  virtual void InitForAfterRace(const CourseData& data, std::function<void()> onClose) = 0;
};

// "rankingView" opened from the course panel, as a browser with the user search.
class ICourseRankingScreen : public IAfterRaceScreen {
 public:
  virtual void Init(const CourseData& data, std::function<void()> onClose) = 0;
};

// "userInfoView": the player's own id, name, online wins and tuning.
class IUserInfoScreen {
 public:
  virtual ~IUserInfoScreen() = default;
  virtual void InitForSelf() = 0;
};

// "registerView": the name entry of the first start; `onFinish` gets the user creation's status code.
class IRegisterScreen {
 public:
  virtual ~IRegisterScreen() = default;
  virtual void Init(std::function<void(int status)> onFinish) = 0;
  virtual void SetBgAlpha(float alpha) = 0;
};

// "languageSettingsView": the language choice; `onOk` runs once the choice is confirmed and stored.
class ILanguageScreen {
 public:
  virtual ~ILanguageScreen() = default;
  virtual void Init(const std::string& language, std::function<void()> onOk,
                    std::function<void()> onCancel) = 0;
  // Hides the cancel button: a language must be chosen.
  virtual void SetOKOnly() = 0;
};

// "tipsView": pages through `pages` (at least one); `onFinish` runs when the last page is closed.
class ITipsScreen {
 public:
  virtual ~ITipsScreen() = default;
  virtual void Init(std::vector<TipsData> pages, std::function<void()> onFinish) = 0;
};

// "dressingRoomView", "tuningView", "menuView": screens over the garage that the global menu opens;
// `onClose` (their close button) removes the screen.
class IClosableScreen {
 public:
  virtual ~IClosableScreen() = default;
  virtual void Init(std::function<void()> onClose) = 0;
};

// "eventView" opened from the global menu's event button for the event's course; `onClose` may be empty.
class IEventScreen {
 public:
  virtual ~IEventScreen() = default;
  virtual void Init(const CourseData& course, std::function<void()> onClose) = 0;
};

}  // namespace game
