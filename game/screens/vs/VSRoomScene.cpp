#include "game/screens/vs/VSRoomScene.h"

#include <cstdio>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/SceneFactory.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/DataManager.h"
#include "game/online/VSRaceManager.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/vs/VSLobbyView.h"
#include "game/screens/vs/VSRoomView.h"
#include "game/services/Utility.h"

namespace game {

VSRoomScene::VSRoomScene() : BaseScene(SceneType::VSRoom) {}

engine::Sequence VSRoomScene::OnBeforeEnter() {
  state = State::Lobby;
  enteredStage_ = false;
  transited_ = false;
  GameEventManager::Instance().Execute(GameEventSceneType::Home);
  // Back from an online race, the menus' music again.
  if (SoundManager* sound = SoundManager::Instance()) sound->BGM().Play(BGM::BGM_01, 1.0f, true);
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager != nullptr) {
    tickerView = manager->tickerView();
    if (TickerView* ticker = tickerView.get()) {
      ticker->Show();
      if (ticker->ticker != nullptr) {
        ticker->ticker->Cancel();
        ticker->ticker->Clear();
      }
    }
  }
  Utility::SetHomeCamera(engine::Camera::main());

  std::weak_ptr<VSRoomScene> self = weak_from_this();
  if (RoomSessionManager* session = RoomSessionManager::Instance()) {
    memberToken_ = session->onChangeRoomMemberNum.Subscribe([self](int num, int max) {
      if (auto scene = self.lock()) scene->CheckEnterStage(num, max);
    });
    stateToken_ = session->onChangeState.Subscribe([self](RoomSessionManager::State s) {
      if (auto scene = self.lock()) scene->OnSessionState(s);
    });
  }
  if (VSRaceManager* vs = VSRaceManager::Instance())
    stageToken_ = vs->onEnterStage.Subscribe([self](const std::string& track) {
      if (auto scene = self.lock()) scene->TransitRace(track);
    });

  if (manager != nullptr) {
    globalMenuView = manager->globalMenuView();
    if (GlobalMenuView* menu = globalMenuView.get()) {
      menu->Show();
      menu->SetVSRoomMode([self] {
        if (auto scene = self.lock()) scene->GoGarage();
      });
    }
  }
  UIViewManager& views = UIViewManager::Instance();
  bgView = views.AddView<BackgroundView>(UIViewName::backgroundView, true);
  if (BackgroundView* bg = bgView.get()) {
    auto garage = engine::Resources::Load<engine::Sprite>(GARAGE_SPRITE);
    bg->Init(garage ? std::make_shared<engine::Sprite>(*garage) : nullptr);
  }
  vsLobbyView = views.AddView<VSLobbyView>(UIViewName::vsLobbyView, true);
  if (VSLobbyView* lobby = vsLobbyView.get()) {
    lobby->Show();
    lobby->Init([self] {
      if (auto scene = self.lock()) scene->SetRoomMode();
    });
  }
  vsRoomView = views.AddView<VSRoomView>(UIViewName::vsRoomView, true);
  if (VSRoomView* room = vsRoomView.get()) {
    room->Init([self] {
      if (auto scene = self.lock()) scene->SetLobbyMode();
    });
    room->Hide();
  }
  co_return;
}

engine::Sequence VSRoomScene::OnEnter() {
  InitTickerMessage();
  // Back from a race that ended without its result (the connection went): say so over the lobby.
  if (!RaceScene::onlineNotice.empty()) {
    const std::string key = std::move(RaceScene::onlineNotice);
    RaceScene::onlineNotice.clear();
    ShowNotice(key);
  }
  co_await engine::NextFrame();
}

engine::Sequence VSRoomScene::OnExit() {
  GameEventManager::Instance().Execute(GameEventSceneType::None);
  if (VSRoomView* room = vsRoomView.get()) {
    room->StopSearch();
    room->Hide();
  }
  co_return;
}

engine::Sequence VSRoomScene::OnAfterExit() {
  Unsubscribe();
  UIViewManager& views = UIViewManager::Instance();
  // Not managed: it is only unregistered and lives on.
  views.RemoveView(globalMenuView.get());
  views.RemoveView(vsLobbyView.get());
  views.RemoveView(vsRoomView.get());
  views.RemoveView(bgView.get());
  co_return;
}

void VSRoomScene::Unsubscribe() {
  if (RoomSessionManager* session = RoomSessionManager::Instance()) {
    if (memberToken_ != 0) session->onChangeRoomMemberNum.Unsubscribe(memberToken_);
    if (stateToken_ != 0) session->onChangeState.Unsubscribe(stateToken_);
  }
  if (VSRaceManager* vs = VSRaceManager::Instance())
    if (stageToken_ != 0) vs->onEnterStage.Unsubscribe(stageToken_);
  memberToken_ = stageToken_ = stateToken_ = 0;
}

void VSRoomScene::GoGarage() {
  if (VSRaceManager* vs = VSRaceManager::Instance()) vs->LeaveRoom();
  std::shared_ptr<BaseScene> home = SceneFactory::Create(SceneType::Home);
  if (home == nullptr) {
    std::fprintf(stderr, "mowrace: no home scene in this build; staying in the match room\n");
    return;
  }
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(home, false);
}

void VSRoomScene::SetLobbyMode() {
  if (VSRoomView* room = vsRoomView.get())
    if (room->isShown()) room->StopSearch();
  state = State::Lobby;
  enteredStage_ = false;
  searchPending_ = false;
  if (VSLobbyView* lobby = vsLobbyView.get()) lobby->Show();
  if (VSRoomView* room = vsRoomView.get()) room->Hide();
  if (VSRaceManager* vs = VSRaceManager::Instance()) vs->LeaveRoom();
}

void VSRoomScene::SetRoomMode() {
  state = State::Room;
  enteredStage_ = false;
  if (VSLobbyView* lobby = vsLobbyView.get()) lobby->Hide();
  if (VSRoomView* room = vsRoomView.get()) {
    room->Show();
    room->StartSearch();
  }
  RoomSessionManager* session = RoomSessionManager::Instance();
  if (session != nullptr && session->state != RoomSessionManager::State::NotConnect) {
    // The last room (the race just left, a cancelled search) is still being left.
    searchPending_ = true;
    return;
  }
  if (VSRaceManager* vs = VSRaceManager::Instance()) vs->EnterRoom();
}

void VSRoomScene::OnSessionState(RoomSessionManager::State s) {
  // While searching, a fall back to "not connected" means the service could not be reached or the
  // connection went: the search is over, and the player is told instead of waiting for nothing.
  if (state != State::Room || transited_ || s != RoomSessionManager::State::NotConnect) return;
  if (searchPending_) {
    searchPending_ = false;
    if (VSRaceManager* vs = VSRaceManager::Instance()) vs->EnterRoom();
    return;
  }
  // A service of another protocol version turns every try away: say what helps instead of "try again".
  const RoomSessionManager* session = RoomSessionManager::Instance();
  const bool otherVersion =
      session != nullptr && session->lastFailure == room::DisconnectCause::ProtocolMismatch;
  SetLobbyMode();
  ShowNotice(otherVersion ? "vs_version_mismatch" : "vs_connect_fail");
}

void VSRoomScene::CheckEnterStage(int num, int max) {
  if (state != State::Room || transited_) return;
  if (enteredStage_ && max != 0 && num < max) {
    // The opponent left after the room filled but before the course came: the room is closed to
    // anyone else, so leave it and search again (the search resumes once it is left).
    enteredStage_ = false;
    searchPending_ = true;
    if (VSRaceManager* vs = VSRaceManager::Instance()) vs->LeaveRoom();
    return;
  }
  if (max == 0 || num != max || enteredStage_) return;
  enteredStage_ = true;
  if (VSRaceManager* vs = VSRaceManager::Instance()) vs->EnterStage(nullptr);
}

void VSRoomScene::TransitRace(const std::string& trackName) {
  // Only a search of this scene moves on, and only once.
  if (state != State::Room || transited_) return;
  const CourseData* course = DataManager::Instance().courseDataTable.GetByTrackName(trackName);
  const auto& mowers = DataManager::Instance().lawnMowerDataTable.lawnMowerDataList;
  if (course == nullptr || mowers.empty()) {
    std::fprintf(stderr, "mowrace: the online course %s cannot be raced here\n", trackName.c_str());
    SetLobbyMode();
    ShowNotice("vs_connect_fail");
    return;
  }
  transited_ = true;
  // Charged when the start time arrives, once: a race that never starts costs nothing.
  if (VSRaceManager* vs = VSRaceManager::Instance()) vs->ChargeEntryFeeOnStart();
  if (VSRoomView* room = vsRoomView.get()) room->StopSearch();
  RaceData raceData;
  raceData.isVS = true;
  raceData.trackSceneName = trackName;
  raceData.lawnMowerData = mowers.front();
  auto race = std::make_shared<RaceScene>();
  race->Setup(std::move(raceData));
  Utility::courseData = course;
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(race, true);
}

void VSRoomScene::InitTickerMessage() {
  TickerView* view = tickerView.get();
  if (view == nullptr || view->ticker == nullptr) return;
  Ticker& ticker = *view->ticker;
  ticker.Cancel();
  ticker.Clear();
  for (const char* key : {"vs_ticker_0001", "vs_ticker_0003", "vs_ticker_0002", "common_ticker_0002"})
    ticker.Add(Localize(key));
  ticker.Shuffle();
}

void VSRoomScene::ShowNotice(const std::string& key) {
  notice_ = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (PopupView* popup = notice_.get()) {
    popup->Init(Localize("match_up_button"), Localize(key), nullptr, nullptr);
    popup->SetOk();
    popup->SetTextAlign(PopupView::Layout::Center);
  }
}

PopupView* VSRoomScene::noticePopup() const {
  return notice_.get();
}

}  // namespace game
