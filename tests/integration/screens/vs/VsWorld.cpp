#include "tests/integration/screens/vs/VsWorld.h"

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "backend/SqliteStorage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/screens/vs/VSRoomScene.h"
#include "game/server/Communication.h"
#include "platform/net/ServerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "room/RoomServer.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

VsWorld::VsWorld(bool windowed, int width, int height) {
  profile_ = MakeTempDir("vs-profile");
  serverDir_ = MakeTempDir("vs-server");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());

  backend::ServerConfig config;
  config.database = (serverDir_ / "server.sqlite").string();
  apiKey_ = config.apiKey;
  storage_ = std::make_shared<backend::SqliteStorage>(config.database);
  http_ = std::make_unique<backend::EmbeddedServer>(config, storage_);
  http_->Start();
  room_ = std::make_unique<room::RoomServer>();
  roomPort_ = room_->Start();
  // The game asks for the room's address at each search; nothing else of this machine's set-up counts.
  setenv("MOWRACE_ROOM_ADDRESS", ("127.0.0.1:" + std::to_string(roomPort_)).c_str(), 1);
  setenv("MOWRACE_CONFIG", (serverDir_ / "none.json").c_str(), 1);

  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config rc;
  rc.windowed = windowed;
  rc.width = width;
  rc.height = height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, rc);
}

VsWorld::~VsWorld() {
  if (game::Communication* channel = game::Communication::Instance()) engine::Destroy(channel->gameObject());
  Frame();
  runtime_.reset();
  engine_.reset();
  room_->Stop();
  room_.reset();
  http_->Stop();
  http_.reset();
  storage_.reset();
  unsetenv("MOWRACE_ROOM_ADDRESS");
  unsetenv("MOWRACE_CONFIG");
  platform::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
  std::filesystem::remove_all(serverDir_, ec);
}

std::string VsWorld::serverUrl() const {
  return http_->BaseUrl();
}

void VsWorld::Boot(const std::function<void()>& before) {
  const std::string url = http_->BaseUrl();
  const std::string key = apiKey_;
  runtime_->Boot([before, url, key] {
    platform::ServerSettings settings;
    settings.serverUrl = url;
    settings.apiKey = key;
    if (game::Communication* channel = game::Communication::Instance()) channel->Configure(settings);
    if (before) before();
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::VSRoom),
                                                    false);
  });
  RunUntil([this] { return scene() != nullptr && game::GameSceneManager::Instance()->ready(); });
  // Buttons take no press in the first second of a run.
  Frames(70);
}

bool VsWorld::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::shared_ptr<game::VSRoomScene> VsWorld::scene() const {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager ? std::dynamic_pointer_cast<game::VSRoomScene>(manager->currentScene) : nullptr;
}

}  // namespace mowrace::test
