#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/UIView.h"

namespace engine {
class ScrollRect;
}

namespace game {

class CustomButton;
class UIText;
class BaseScene;

// The games service's achievements screen, ours: one row per course with missions, one badge per
// mission showing its target time, gold with a tick once its achievement is unlocked. Opened over
// whatever is on screen (the global menu's achievements button), closed by its button or by the next
// scene change.
class AchievementsView : public UIView {
 public:
  static constexpr const char* VIEW_NAME = "achievementsView";
  static constexpr int SORT_ORDER = 9030;

  struct Badge {
    int missionId = 0;
    std::string achievementId;
    bool unlocked = false;
  };

  // Opens the screen (or brings the open one up to date); `isUnlocked` answers for an achievement id.
  static AchievementsView* Open(std::function<bool(const std::string&)> isUnlocked);
  static AchievementsView* Current();

  CustomButton* closeButton = nullptr;
  UIText* titleText = nullptr;
  UIText* countText = nullptr;
  engine::ScrollRect* scroll = nullptr;

  const std::vector<Badge>& badges() const { return badges_; }
  int unlockedCount() const;
  void Close();

 protected:
  void Update() override;

 private:
  void Build();
  void Fill(const std::function<bool(const std::string&)>& isUnlocked);

  std::vector<Badge> badges_;
  engine::GameObject* content_ = nullptr;
  std::weak_ptr<BaseScene> scene_;
  bool sceneKnown_ = false;
};

}  // namespace game
