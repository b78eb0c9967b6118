#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/base/Event.h"
#include "game/online/SingletonNetView.h"
#include "sim/mower/LawnMowerData.h"

namespace engine {
class Scene;
}

namespace game {

class LawnMower;
class Stage;

// Coordinates a one-against-one VS race over the room session with four remote procedures: the host
// announces the course ("RPCEnterStage"), each player tells the others who it is and what it wears
// ("RPCRegister"), the host fixes the start on the shared clock ("RPCGetStartTime"), and each player
// announces its finishing time ("RPCSendRecord"); every player ranks the times itself. Each mower is a
// networked object of its owner, who drives it and streams its position; the other side follows the
// stream and lets that copy mow the local field.
//
// The room scene calls EnterRoom / LeaveRoom / EnterStage, listens to onEnterStage and calls
// ChargeEntryFeeOnStart when it moves to the race. The race calls Spawn, SetupOtherMowerList,
// SendStartTime, GetTime (count-down), GoOtherMower, HideMessageOtherMower, ShowGoalMessageOtherMower,
// SendRecord, and listens to onChangeStartTime, onResult and the lost connection.
class VSRaceManager : public SingletonNetView<VSRaceManager> {
 public:
  static constexpr double START_DELAY = 5.0;
  static constexpr const char* MOWER_ASSET = "Machines/LawnMower";
  static constexpr const char* BODY_ASSET = "Machines/Bodys/BodyType_1";
  static constexpr const char* SCORE_PROPERTY = "score";
  static constexpr const char* RPC_ENTER_STAGE = "RPCEnterStage";
  static constexpr const char* RPC_REGISTER = "RPCRegister";
  static constexpr const char* RPC_GET_START_TIME = "RPCGetStartTime";
  static constexpr const char* RPC_SEND_RECORD = "RPCSendRecord";
  // No race lasts an hour; a longer "finishing time" is not one.
  static constexpr int RECORD_TIME_MAX = 3600 * 1000;

  // Who this player is in a race: the stored user id, name and current attachment.
  struct Identity {
    int userId = 0;
    std::string userName;
    int attachmentId = 0;
  };

  // The agreed start (service clock, seconds).
  Event<double> onChangeStartTime;
  // The host's course, by track scene name.
  Event<std::string> onEnterStage;
  // The local player's rank, 0 for the best time; raised again for every later record.
  Event<int> onResult;

  std::map<int, int> otherUserIdPlayerIdDictionary;        // game user id → room player number
  std::map<int, int> otherPlayerIdAttachmentIdDictionary;  // room player number → attachment id
  std::vector<engine::Ref<LawnMower>> otherMowerList;
  // Game user id → finishing time in milliseconds, in the order the records arrived.
  std::vector<std::pair<int, int>> recordDictionary;
  bool isGoal = false;

  // Where the own identity comes from; the stored player by default.
  std::function<Identity()> identity;
  // Gives an opponent's copy its model, no decoration and the attachment its owner registered
  // (NO_ATTACHMENT when it registered none). Set by the race, which owns the mower's looks; unset, the
  // copy gets the plain body.
  static constexpr int NO_ATTACHMENT = -1;
  std::function<void(LawnMower& mower, int attachmentId)> dressOtherMower;

  // A new search: empties the maps and the records, sets the own name and "score" 0, connects.
  void EnterRoom();
  void LeaveRoom();
  Event<>::Token RegisterEventOnConnectFail(std::function<void()> callback);
  void UnregisterEventOnConnectFail(Event<>::Token token);

  // The room is full: closes it to matchmaking, runs `onEnter`, and on the host picks a random VS
  // course and announces it to everyone.
  void EnterStage(const std::function<void()>& onEnter);

  // The own mower as a networked object, created in `scene` (the active scene when null) at the
  // origin; the race places it. Null when not in a room.
  LawnMower* Spawn(engine::Scene* scene = nullptr);
  // Once after the race's set-up: every other player's mower gets the field, its model and attachment,
  // the mower record, its owner's name, and joins otherMowerList.
  void SetupOtherMowerList(const LawnMowerData& lawnMowerData, Stage& stage, bool showMessage);
  // On the host: the start is the shared clock plus START_DELAY, sent to everyone.
  void SendStartTime();
  // The service's shared clock in seconds.
  double GetTime() const;
  void GoOtherMower();
  void HideMessageOtherMower();
  void ShowGoalMessageOtherMower(const std::string& goalMessage);
  // Once when the local player finishes, with its total time in milliseconds.
  void SendRecord(int recordTime);
  void SendResult();
  bool CheckPlayerMember() const;
  // The name of the other player with room number `ownerId`; empty for none.
  std::string GetPlayerName(int ownerId) const;

  // The entry fee: the lobby refuses a search the player cannot pay for.
  static bool CanPayEntryFee();
  // Called by the room scene when it moves to the race: the fee is taken when the start time arrives,
  // once per room. A race that never gets its start (the opponent or the connection gone first)
  // costs nothing.
  void ChargeEntryFeeOnStart();
  bool entryFeeCharged() const { return feeCharged_; }

  // Messages from the room that were not what they claim (wrong types, a sender speaking for another),
  // dropped.
  int rejectedMessages() const { return rejected_; }
  LawnMower* ownMower() const { return ownMower_.get(); }
  // The own mower's networked object id; 0 before Spawn.
  std::uint32_t ownObjectId() const { return ownObjectId_; }
  // A remote copy by its owner's room number, whether set up or not; null for none.
  LawnMower* RemoteMower(int playerNumber) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Remote {
    room::NetObject info;
    engine::Ref<LawnMower> mower;
  };

  RoomSessionManager* Bound();
  void Unbind();
  Identity Own() const;
  void OnEnterStage(const room::RpcCall& call);
  void OnRegister(const room::RpcCall& call);
  void OnGetStartTime(const room::RpcCall& call);
  void OnSendRecord(const room::RpcCall& call);
  void TakeRecord(int userId, int recordTime, std::int32_t sender);
  void OnNetObject(const room::NetObject& object);
  void OnStream(const room::StreamUpdate& update);
  LawnMower* Materialise(Remote& remote, engine::Scene* scene);
  void DressOther(LawnMower& mower);
  void ClearObjects();
  void Reject(const char* what);

  engine::Ref<RoomSessionManager> bound_;
  Event<const room::NetObject&>::Token objectToken_ = 0;
  Event<const room::StreamUpdate&>::Token streamToken_ = 0;
  engine::Ref<LawnMower> ownMower_;
  std::uint32_t ownObjectId_ = 0;
  std::map<std::uint32_t, Remote> remotes_;
  bool setUp_ = false;
  bool feeReserved_ = false;
  bool feeCharged_ = false;
  int rejected_ = 0;
};

}  // namespace game
