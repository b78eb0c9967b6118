#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/LayoutBinder.h"
#include "game/screens/list/ReuseList.h"
#include "game/server/Ranking.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// One row of a course ranking.
class RankingData : public BaseData {
 public:
  std::string trackSceneName;
  Ranking::RankingData rankingData;
  bool isMyRecord = false;
};

// One row widget: rank, name, time, tuning and the challenge button. The player's own row is drawn in
// yellow on a highlighted band.
class RankingItem : public BaseItem, public engine::ILayoutBindable {
 public:
  static constexpr glm::vec4 OWN_COLOR{1.0f, 0.92f, 0.016f, 1.0f};
  // After the time of a run the server could not prove.
  static constexpr const char* UNVERIFIED_MARK = " *";
  static constexpr glm::vec4 OTHER_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

  engine::Image* bg = nullptr;
  engine::GameObject* highlight = nullptr;
  UIText* rankTitle = nullptr;
  UIText* rankValue = nullptr;
  UIText* nameValue = nullptr;
  UIText* timeValue = nullptr;
  UIText* tuningTitle = nullptr;
  UIText* tuningValue = nullptr;
  CustomButton* raceButton = nullptr;
  UIText* raceButtonText = nullptr;
  // Plays the row's run on its own, to watch its line.
  CustomButton* watchButton = nullptr;
  UIText* watchButtonText = nullptr;
  RankingData rankingData;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(const RankingData& data);
  // The challenge of this row: asks first, then races the row's run as the ghost.
  void OpenChallenge();
  // Downloads the row's run and opens it on the watch screen.
  void Watch();

 private:
  glm::vec4 normalBg_{0.0f};
  bool haveNormalBg_ = false;
};

// The ranking's list: places each row widget at its record and fills it.
class RankingList : public ReuseList<RankingItem, RankingData> {
 protected:
  void UpdateItem(RankingItem& item, const RankingData& data) override {
    Place(item, data.rect);
    item.Init(data);
  }
};

// Makes the row widgets from a layout node (the template's JSON inside the view's layout).
RankingItem* BuildRankingItem(const nlohmann::json& rowLayout, engine::GameObject* parent);

}  // namespace game
