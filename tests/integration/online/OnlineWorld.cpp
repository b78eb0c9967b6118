#include "tests/integration/online/OnlineWorld.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRoot.h"
#include "game/data/DataManager.h"
#include "game/race/MowerPrefabs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/room/RoomService.h"
#include "tests/integration/room/RecordingClient.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

std::string ToString(game::RoomSessionManager::State state) {
  using S = game::RoomSessionManager::State;
  switch (state) {
    case S::NotConnect:
      return "NotConnect";
    case S::ConnectedService:
      return "ConnectedService";
    case S::ConnectedMasterServer:
      return "ConnectedMasterServer";
    case S::JoinedRoom:
      return "JoinedRoom";
    case S::EnterCourse:
      return "EnterCourse";
  }
  return "?";
}

int OnlinePlayer::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

std::vector<std::string> OnlinePlayer::Since(std::size_t from) const {
  return {events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size())), events.end()};
}

OnlineWorld::OnlineWorld() {
  profile_ = MakeTempDir("online");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());
  game::MowerPrefabs::RegisterAll();
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  auto* root = rootObject->AddComponent<engine::UIRoot>();
  root->SetScreenSize({1920, 1080});
  root->SetRenderer(&renderer_);
  rootObject->AddComponent<engine::EventSystem>();
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  server_ = std::make_unique<room::RoomServer>();
  port_ = server_->Start();
}

OnlineWorld::~OnlineWorld() {
  for (auto& player : players_)
    if (player->session != nullptr) engine::Destroy(player->session->gameObject());
  engine_.Frame(kDt);
  server_->Stop();
  game::DataManager::ResetInstance();
  engine::UIRenderer::SetCurrent(nullptr);
  platform::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
}

OnlinePlayer& OnlineWorld::AddPlayer(const std::string& name, int userId, int attachmentId) {
  auto player = std::make_unique<OnlinePlayer>();
  OnlinePlayer* p = player.get();
  p->name = name;
  p->identity = {userId, name, attachmentId};
  engine::GameObject* object = engine::GameObject::Create("Online " + name);
  p->session = object->AddComponent<game::RoomSessionManager>();
  p->vs = object->AddComponent<game::VSRaceManager>();
  p->vs->session = p->session;
  p->vs->identity = [p] { return p->identity; };
  const std::uint16_t port = port_;
  p->session->Configure(platform::MakeEnetRoomService(), [port] {
    platform::RoomSettings address;
    address.host = "127.0.0.1";
    address.port = port;
    return address;
  });
  p->session->onChangeState.Subscribe(
      [p](game::RoomSessionManager::State s) { p->events.push_back("state:" + ToString(s)); });
  p->session->onChangeName.Subscribe([p](const std::string& n) { p->events.push_back("name:" + n); });
  p->session->onChangeRoomName.Subscribe(
      [p](const std::string& n) { p->events.push_back(n.empty() ? "room:" : "room:named"); });
  p->session->onChangeRoomMemberNum.Subscribe([p](int num, int max) {
    p->events.push_back("members:" + std::to_string(num) + "/" + std::to_string(max));
  });
  p->session->onConnectFail.Subscribe([p] { p->events.push_back("fail"); });
  p->vs->onEnterStage.Subscribe([p](const std::string& track) { p->stages.push_back(track); });
  p->vs->onChangeStartTime.Subscribe([p](double t) { p->startTimes.push_back(t); });
  p->vs->onResult.Subscribe([p](int rank) { p->results.push_back(rank); });
  players_.push_back(std::move(player));
  return *p;
}

bool OnlineWorld::RunUntil(const std::function<bool()>& done, double seconds,
                           std::vector<room::test::RecordingClient*> raw) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine_.Frame(kDt);
    for (auto* client : raw) client->client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void OnlineWorld::RunFor(double seconds, std::vector<room::test::RecordingClient*> raw) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  RunUntil([&] { return std::chrono::steady_clock::now() > end; }, seconds + 1.0, std::move(raw));
}

bool OnlineWorld::Meet(OnlinePlayer& first, OnlinePlayer& second) {
  first.vs->EnterRoom();
  if (!RunUntil([&] { return first.session->InRoom(); })) return false;
  second.vs->EnterRoom();
  return RunUntil([&] {
    return second.session->InRoom() && first.vs->CheckPlayerMember() && second.vs->CheckPlayerMember() &&
           first.session->HasServerTime() && second.session->HasServerTime();
  });
}

}  // namespace mowrace::test
