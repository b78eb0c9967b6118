#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/base/Event.h"
#include "game/core/BaseScene.h"
#include "game/online/RoomSessionManager.h"

namespace game {

class BackgroundView;
class GlobalMenuView;
class PopupView;
class TickerView;
class VSLobbyView;
class VSRoomView;

// The VS corner: the lobby with the entry fee, the random match and the wins ranking, and the waiting
// screen while the game looks for an opponent. When the room is full the host picks the course and
// every player moves to the race on it. The fee is taken only when the race really starts.
class VSRoomScene : public BaseScene, public std::enable_shared_from_this<VSRoomScene> {
 public:
  enum class State { Lobby = 0, Room = 1, EnterStage = 2 };
  static constexpr const char* GARAGE_SPRITE = "Image/garage";
  static constexpr const char* MOWER_TABLE = "Data/LawnMowerDataTable";

  engine::Ref<GlobalMenuView> globalMenuView;
  engine::Ref<BackgroundView> bgView;
  engine::Ref<TickerView> tickerView;
  engine::Ref<VSLobbyView> vsLobbyView;
  engine::Ref<VSRoomView> vsRoomView;
  State state = State::Lobby;

  VSRoomScene();

  void Setup(State s) { state = s; }
  void GoGarage();
  void SetLobbyMode();
  void SetRoomMode();
  void CheckEnterStage(int num, int max);
  void TransitRace(const std::string& trackName);

  // The notice shown over the lobby (a lost connection, a search that could not start), while open.
  PopupView* noticePopup() const;
  // The race this scene handed over to, once it did.
  bool transited() const { return transited_; }

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnExit() override;
  engine::Sequence OnAfterExit() override;

 private:
  void InitTickerMessage();
  void ShowNotice(const std::string& key);
  void OnSessionState(RoomSessionManager::State s);
  void Unsubscribe();

  Event<int, int>::Token memberToken_ = 0;
  Event<std::string>::Token stageToken_ = 0;
  Event<RoomSessionManager::State>::Token stateToken_ = 0;
  bool enteredStage_ = false;
  // A search asked for while the last room was still being left starts once that is done.
  bool searchPending_ = false;
  bool transited_ = false;
  engine::Ref<PopupView> notice_;
};

}  // namespace game
