#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/ui/LayoutBinder.h"
#include "game/core/UIView.h"
#include "game/screens/list/ReuseList.h"
#include "game/server/VsRanking.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// One row of the wins ranking.
class VsRankingData : public BaseData {
 public:
  VsRanking::VsRankingData rankingData;
  bool isMyRecord = false;
};

// One row widget: rank, name and win count; the player's own row is yellow, every other white.
class VsRankingItem : public BaseItem, public engine::ILayoutBindable {
 public:
  static constexpr glm::vec4 OWN_COLOR{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr glm::vec4 OTHER_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

  engine::Image* bg = nullptr;
  UIText* rankTitle = nullptr;
  UIText* rankValue = nullptr;
  UIText* nameValue = nullptr;
  UIText* winCountValue = nullptr;
  UIText* tuningValue = nullptr;
  CustomButton* raceButton = nullptr;
  VsRankingData rankingData;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(const VsRankingData& data);

 private:
  glm::vec4 normalBg_{0.0f};
  bool haveNormalBg_ = false;
};

class VsRankingList : public ReuseList<VsRankingItem, VsRankingData> {
 protected:
  void UpdateItem(VsRankingItem& item, const VsRankingData& data) override {
    Place(item, data.rect);
    item.Init(data);
  }
};

// The ranking of online wins opened from the lobby: the player's own win count and rank, and the
// server's list of players with their wins. No paging, no challenge.
class VsRankingView : public UIView {
 public:
  engine::GameObject* container = nullptr;
  VsRankingList* rankingList = nullptr;
  UIText* rankingTitle = nullptr;
  UIText* currentRecord = nullptr;
  UIText* rankingText = nullptr;
  CustomButton* closeButton = nullptr;
  UIText* closeButtonText = nullptr;
  UIText* noRecord = nullptr;
  engine::GameObject* rowTemplate = nullptr;

  std::vector<VsRankingData> rankingDataList;
  std::function<void()> onClose;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose);
  void Close();
  // The server's answer (also what a test feeds in directly).
  void OnFinish(std::int64_t code, const std::optional<VsRanking>& ranking);
  bool answered() const { return answered_; }

 protected:
  void Awake() override;

 private:
  void BuildRankingList(const std::optional<VsRanking>& ranking);
  nlohmann::json rowLayout_;
  bool answered_ = false;
};

}  // namespace game
