#include "game/online/VSRaceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/course/Stage.h"
#include "game/data/Constants.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/online/MowerPlates.h"
#include "game/online/RoomSessionManager.h"

namespace game {

namespace {

template <typename T>
const T* Arg(const room::RpcCall& call, std::size_t index) {
  return index < call.args.size() ? std::get_if<T>(&call.args[index]) : nullptr;
}

// Instantiates in `scene`, so the object goes with that scene.
engine::GameObject* InstantiateIn(engine::Scene* scene, const char* asset) {
  engine::Scene* previous = engine::SceneManager::ActiveScene();
  if (scene != nullptr) engine::SceneManager::SetActiveScene(scene);
  engine::GameObject* object = engine::Resources::Instantiate(asset);
  if (object == nullptr) object = engine::GameObject::Create("LawnMower", nullptr, scene);
  if (scene != nullptr) engine::SceneManager::SetActiveScene(previous);
  return object;
}

LawnMower* MowerOf(engine::GameObject* object) {
  LawnMower* mower = object->GetComponent<LawnMower>();
  return mower != nullptr ? mower : object->AddComponent<LawnMower>();
}

}  // namespace

void VSRaceManager::Awake() {
  RegisterRpc(RPC_ENTER_STAGE, [this](const room::RpcCall& c) { OnEnterStage(c); });
  RegisterRpc(RPC_REGISTER, [this](const room::RpcCall& c) { OnRegister(c); });
  RegisterRpc(RPC_GET_START_TIME, [this](const room::RpcCall& c) { OnGetStartTime(c); });
  RegisterRpc(RPC_SEND_RECORD, [this](const room::RpcCall& c) { OnSendRecord(c); });
}

void VSRaceManager::Update() {
  Bound();
  // The race scene took the own mower with it: nothing is left to stream.
  if (ownObjectId_ != 0 && !ownMower_) {
    if (RoomSessionManager* s = bound_.get())
      if (s->service() != nullptr) s->service()->SetStreamWriter(ownObjectId_, {});
    ownObjectId_ = 0;
  }
}

void VSRaceManager::OnDestroy() {
  Unbind();
}

RoomSessionManager* VSRaceManager::Bound() {
  RoomSessionManager* s = Session();
  if (s == bound_.get()) return s;
  Unbind();
  if (s == nullptr) return nullptr;
  bound_ = s;
  objectToken_ = s->onNetObject.Subscribe([this](const room::NetObject& o) { OnNetObject(o); });
  streamToken_ = s->onStream.Subscribe([this](const room::StreamUpdate& u) { OnStream(u); });
  return s;
}

void VSRaceManager::Unbind() {
  if (RoomSessionManager* s = bound_.get()) {
    s->onNetObject.Unsubscribe(objectToken_);
    s->onStream.Unsubscribe(streamToken_);
  }
  bound_.reset();
}

VSRaceManager::Identity VSRaceManager::Own() const {
  if (identity) return identity();
  return Identity{GamePlayerPrefs::GetUserId(), GamePlayerPrefs::GetUserName(),
                  GamePlayerPrefs::GetCurrentAttachment()};
}

void VSRaceManager::Reject(const char* what) {
  ++rejected_;
  std::fprintf(stderr, "mowrace: dropped a room message: %s\n", what);
}

void VSRaceManager::EnterRoom() {
  isGoal = false;
  otherUserIdPlayerIdDictionary.clear();
  otherPlayerIdAttachmentIdDictionary.clear();
  recordDictionary.clear();
  otherMowerList.clear();
  ClearObjects();
  setUp_ = false;
  feeReserved_ = false;
  feeCharged_ = false;
  RoomSessionManager* s = Bound();
  if (s == nullptr) return;
  s->SetPlayerName(Own().userName);
  s->SetPlayerProperty(SCORE_PROPERTY, 0);
  s->Connect();
}

void VSRaceManager::LeaveRoom() {
  ClearObjects();
  if (RoomSessionManager* s = Bound()) s->Disconnect();
}

Event<>::Token VSRaceManager::RegisterEventOnConnectFail(std::function<void()> callback) {
  RoomSessionManager* s = Bound();
  return s != nullptr ? s->onConnectFail.Subscribe(std::move(callback)) : 0;
}

void VSRaceManager::UnregisterEventOnConnectFail(Event<>::Token token) {
  if (RoomSessionManager* s = Bound()) s->onConnectFail.Unsubscribe(token);
}

void VSRaceManager::EnterStage(const std::function<void()>& onEnter) {
  RoomSessionManager* s = Bound();
  if (s == nullptr || s->service() == nullptr) return;
  s->service()->SetRoomFlags(/*open=*/false, /*visible=*/false);
  if (onEnter) onEnter();
  if (!s->IsMasterClient()) return;
  const CourseData* course = DataManager::Instance().courseDataTable.GetVSCourseRandom();
  if (course == nullptr) {
    std::fprintf(stderr, "mowrace: no course can be raced online\n");
    return;
  }
  RPC(RPC_ENTER_STAGE, room::RpcTarget::All, {course->sceneName});
}

void VSRaceManager::OnEnterStage(const room::RpcCall& call) {
  RoomSessionManager* s = Bound();
  const std::string* track = Arg<std::string>(call, 0);
  if (s == nullptr || track == nullptr || call.args.size() != 1) return Reject("RPCEnterStage arguments");
  // Only the host picks the course.
  const room::RoomInfo* room = s->Room();
  if (room == nullptr || call.sender != room->host)
    return Reject("RPCEnterStage from a player who is not the host");
  if (DataManager::Instance().IsLoaded() &&
      DataManager::Instance().courseDataTable.GetByTrackName(*track) == nullptr)
    return Reject("RPCEnterStage with an unknown course");
  onEnterStage(*track);
  const Identity own = Own();
  RPC(RPC_REGISTER, room::RpcTarget::Others, {own.userId, s->LocalPlayerNumber(), own.attachmentId});
}

void VSRaceManager::OnRegister(const room::RpcCall& call) {
  const std::int32_t* userId = Arg<std::int32_t>(call, 0);
  const std::int32_t* playerId = Arg<std::int32_t>(call, 1);
  const std::int32_t* attachmentId = Arg<std::int32_t>(call, 2);
  if (userId == nullptr || playerId == nullptr || attachmentId == nullptr || call.args.size() != 3)
    return Reject("RPCRegister arguments");
  // The service stamps who sent it; a player registers itself and nobody else.
  if (*playerId != call.sender) return Reject("RPCRegister for another player");
  // A player registers once per room; a second claim keeps the first.
  if (otherPlayerIdAttachmentIdDictionary.contains(*playerId)) return;
  otherUserIdPlayerIdDictionary[*userId] = *playerId;
  otherPlayerIdAttachmentIdDictionary[*playerId] = *attachmentId;
}

void VSRaceManager::OnGetStartTime(const room::RpcCall& call) {
  RoomSessionManager* s = Bound();
  const double* startTime = Arg<double>(call, 0);
  if (s == nullptr || startTime == nullptr || call.args.size() != 1 || !std::isfinite(*startTime))
    return Reject("RPCGetStartTime arguments");
  const room::RoomInfo* room = s->Room();
  if (room == nullptr || call.sender != room->host)
    return Reject("RPCGetStartTime from a player who is not the host");
  s->SetState(RoomSessionManager::State::EnterCourse);
  // The race really starts now: both players have the course and a common start.
  if (feeReserved_ && !feeCharged_) {
    feeCharged_ = true;
    GamePlayerPrefs::SubtractCoin(Constants::VS_COST);
  }
  onChangeStartTime(*startTime);
}

void VSRaceManager::OnSendRecord(const room::RpcCall& call) {
  const std::int32_t* userId = Arg<std::int32_t>(call, 0);
  const std::int32_t* recordTime = Arg<std::int32_t>(call, 1);
  if (userId == nullptr || recordTime == nullptr || call.args.size() != 2)
    return Reject("RPCSendRecord arguments");
  TakeRecord(*userId, *recordTime, call.sender);
}

void VSRaceManager::TakeRecord(int userId, int recordTime, std::int32_t sender) {
  if (recordTime < 0 || recordTime > RECORD_TIME_MAX) return Reject("RPCSendRecord with an impossible time");
  RoomSessionManager* s = Bound();
  const std::int32_t self = s != nullptr ? s->LocalPlayerNumber() : 0;
  // A record speaks for its sender only: our own user, or the user that player registered.
  const bool fromSelf = sender == self || sender == 0;
  if (fromSelf ? userId != Own().userId
               : !(otherUserIdPlayerIdDictionary.contains(userId) &&
                   otherUserIdPlayerIdDictionary.at(userId) == sender))
    return Reject("RPCSendRecord for another player");
  const bool known = std::any_of(recordDictionary.begin(), recordDictionary.end(),
                                 [userId](const auto& entry) { return entry.first == userId; });
  if (!known) recordDictionary.emplace_back(userId, recordTime);
  if (s != nullptr && s->service() != nullptr && s->InRoom() && sender != 0)
    s->service()->SetPlayerProperty(sender, SCORE_PROPERTY, recordTime);
  SendResult();
}

void VSRaceManager::SendResult() {
  if (!isGoal) return;
  std::vector<std::pair<int, int>> ordered = recordDictionary;
  // Equal times go to the lower user id: each side hears the records in its own order (its own first),
  // so the order of arrival would make both players the winner of a tie.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  const int own = Own().userId;
  int rank = static_cast<int>(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].first == own) {
      rank = static_cast<int>(i);
      break;
    }
  onResult(rank);
}

void VSRaceManager::SendRecord(int recordTime) {
  isGoal = true;
  if (RPC(RPC_SEND_RECORD, room::RpcTarget::All, {Own().userId, recordTime})) return;
  // No room any more (the connection went): the finish still counts here, alone it ranks first.
  TakeRecord(Own().userId, recordTime, 0);
}

void VSRaceManager::SendStartTime() {
  RoomSessionManager* s = Bound();
  if (s == nullptr || !s->IsMasterClient()) return;
  RPC(RPC_GET_START_TIME, room::RpcTarget::All, {s->ServerTime() + START_DELAY});
}

double VSRaceManager::GetTime() const {
  RoomSessionManager* s = Session();
  return s != nullptr ? s->ServerTime() : 0.0;
}

bool VSRaceManager::CheckPlayerMember() const {
  RoomSessionManager* s = Session();
  const room::RoomInfo* room = s != nullptr ? s->Room() : nullptr;
  return room != nullptr && room->PlayerCount() == room->maxPlayers;
}

std::string VSRaceManager::GetPlayerName(int ownerId) const {
  RoomSessionManager* s = Session();
  const room::RoomInfo* room = s != nullptr ? s->Room() : nullptr;
  if (room == nullptr) return {};
  const auto it = room->players.find(ownerId);
  if (it == room->players.end() || it->second.isLocal) return {};
  return it->second.name;
}

bool VSRaceManager::CanPayEntryFee() {
  return GamePlayerPrefs::GetCoin() >= Constants::VS_COST;
}

void VSRaceManager::ChargeEntryFeeOnStart() {
  feeReserved_ = true;
}

LawnMower* VSRaceManager::Spawn(engine::Scene* scene) {
  RoomSessionManager* s = Bound();
  if (s == nullptr || s->service() == nullptr || !s->InRoom()) return nullptr;
  const std::uint32_t id = s->service()->Instantiate(MOWER_ASSET, {}, {}, 0);
  if (id == 0) return nullptr;
  LawnMower* mower = MowerOf(InstantiateIn(scene, MOWER_ASSET));
  mower->netPlayerId = s->LocalPlayerNumber();
  mower->isLocallyControlled = true;
  ownMower_ = mower;
  ownObjectId_ = id;
  engine::Ref<LawnMower> ref(mower);
  s->service()->SetStreamWriter(id, [ref]() -> std::vector<float> {
    const LawnMower* m = ref.get();
    if (m == nullptr) return {};
    const glm::vec3 p = m->WriteStream();
    return {p.x, p.y, p.z};
  });
  // Opponents announced while this player was still on its way here join the race scene now.
  for (auto& [objectId, remote] : remotes_)
    if (!remote.mower) Materialise(remote, mower->gameObject()->scene());
  return mower;
}

void VSRaceManager::OnNetObject(const room::NetObject& object) {
  if (object.isMine || object.prefab != MOWER_ASSET) return;
  Remote& remote = remotes_[object.id];
  remote.info = object;
  // Before the own mower exists there is no race scene to put the copy in; it waits for Spawn.
  if (LawnMower* own = ownMower_.get()) Materialise(remote, own->gameObject()->scene());
}

LawnMower* VSRaceManager::Materialise(Remote& remote, engine::Scene* scene) {
  LawnMower* mower = MowerOf(InstantiateIn(scene, MOWER_ASSET));
  engine::GameObject* object = mower->gameObject();
  // The player's own mower is the one tagged "Player"; every copy from the room is a "Mower".
  object->setTag("Mower");
  mower->netPlayerId = remote.info.owner;
  mower->isLocallyControlled = false;
  mower->isStop = true;
  object->transform().setPosition({remote.info.position.x, remote.info.position.y, remote.info.position.z});
  mower->InitPositionInterpolate();
  remote.mower = mower;
  return mower;
}

LawnMower* VSRaceManager::RemoteMower(int playerNumber) const {
  for (const auto& [id, remote] : remotes_)
    if (remote.info.owner == playerNumber) return remote.mower.get();
  return nullptr;
}

void VSRaceManager::OnStream(const room::StreamUpdate& update) {
  const auto it = remotes_.find(update.objectId);
  if (it == remotes_.end()) return;
  LawnMower* mower = it->second.mower.get();
  if (mower == nullptr) return;
  if (update.values.size() != 3) return Reject("a mower update that is not three numbers");
  mower->ReadStream(update.serverTime, {update.values[0], update.values[1], update.values[2]});
}

void VSRaceManager::SetupOtherMowerList(const LawnMowerData& lawnMowerData, Stage& stage, bool showMessage) {
  engine::Scene* scene = stage.gameObject()->scene();
  for (auto& [objectId, remote] : remotes_) {
    if (!remote.mower) Materialise(remote, scene);
    LawnMower* mower = remote.mower.get();
    if (mower == nullptr) continue;
    const bool listed = std::any_of(otherMowerList.begin(), otherMowerList.end(),
                                    [mower](const engine::Ref<LawnMower>& m) { return m.get() == mower; });
    if (listed) continue;
    mower->stage = &stage;
    DressOther(*mower);
    mower->Setup(lawnMowerData, /*isConnect=*/true, showMessage);
    mower->InitPositionInterpolate();
    if (mower->gameObject()->GetComponent<MowerPlates>() == nullptr)
      mower->gameObject()->AddComponent<MowerPlates>();
    mower->SetName(GetPlayerName(mower->netPlayerId));
    otherMowerList.emplace_back(mower);
  }
  setUp_ = true;
}

void VSRaceManager::DressOther(LawnMower& mower) {
  const auto attachment = otherPlayerIdAttachmentIdDictionary.find(mower.netPlayerId);
  const int attachmentId =
      attachment != otherPlayerIdAttachmentIdDictionary.end() ? attachment->second : NO_ATTACHMENT;
  if (dressOtherMower) {
    dressOtherMower(mower, attachmentId);
    return;
  }
  // Without the race's dresser the copy still gets the body, so the opponent is never invisible.
  engine::GameObject* bodyNode = mower.bodyTransform.get();
  if (bodyNode == nullptr || bodyNode->transform().childCount() > 0) return;
  if (engine::GameObject* body = engine::Resources::Instantiate(BODY_ASSET, bodyNode))
    body->transform().setLocalPosition(glm::vec3(0.0f));
}

void VSRaceManager::GoOtherMower() {
  for (auto& ref : otherMowerList)
    if (LawnMower* m = ref.get()) m->Go();
}

void VSRaceManager::HideMessageOtherMower() {
  for (auto& ref : otherMowerList)
    if (LawnMower* m = ref.get()) m->HideMessage();
}

void VSRaceManager::ShowGoalMessageOtherMower(const std::string& goalMessage) {
  if (goalMessage.empty()) return;
  for (auto& ref : otherMowerList)
    if (LawnMower* m = ref.get()) m->ShowMessage(goalMessage);
}

void VSRaceManager::ClearObjects() {
  if (RoomSessionManager* s = bound_.get())
    if (s->service() != nullptr && ownObjectId_ != 0) s->service()->SetStreamWriter(ownObjectId_, {});
  ownObjectId_ = 0;
  ownMower_.reset();
  remotes_.clear();
}

}  // namespace game
