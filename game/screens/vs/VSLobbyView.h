#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CustomButton;
class PopupView;
class UIText;
class VsRankingView;

// The lobby of the VS corner: the entry fee, the random-match button and the wins ranking. A player who
// cannot pay the fee is told so and stays in the lobby.
class VSLobbyView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  CustomButton* randomMatchButton = nullptr;
  CustomButton* vsRankingButton = nullptr;
  UIText* coinValue = nullptr;
  engine::Ref<VsRankingView> vsRankingView;
  std::function<void()> onGoVSRoom;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onGoVSRoom, std::function<void()> onBack = nullptr);
  void OnEnterVSRoom();
  void OnVSRanking();
  // The refusal shown to a player short of the fee, while it is open.
  PopupView* lackOfCoinPopup() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<PopupView> lackOfCoin_;
};

}  // namespace game
