#include "tests/integration/screens/title/TitleHarness.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/server/Communication.h"
#include "game/server/EmbeddedServices.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

int StandInHomeScene::entered = 0;
double StandInHomeScene::enteredAt = 0.0;

engine::Sequence StandInHomeScene::OnBeforeEnter() {
  ++entered;
  enteredAt = engine::Time::time();
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  co_return;
}

TitleHarness::TitleHarness(bool windowed, int width, int height) {
  // The device language of every test: English, whatever the machine says.
  setenv("LC_ALL", "en_US.UTF-8", 1);
  StandInHomeScene::entered = 0;
  profile_ = MakeTempDir("title");
  serverDir_ = MakeTempDir("title-server");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = windowed;
  config.width = width;
  config.height = height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
}

TitleHarness::~TitleHarness() {
  runtime_.reset();
  engine_.reset();
  server_.reset();
  if (silentSocket_ >= 0) close(silentSocket_);
  platform::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
  std::filesystem::remove_all(serverDir_, ec);
}

void TitleHarness::UseServer(Server server, std::chrono::milliseconds timeout) {
  platform::ServerSettings settings;
  settings.timeout = timeout;
  switch (server) {
    case Server::Embedded: {
      settings.embeddedPort = FreeLoopbackPort();
      server_ = std::make_unique<game::EmbeddedServices>(
          game::EmbeddedServices::StartIfNeeded(settings, serverDir_));
      settings = server_->ChannelSettings();
      settings.timeout = timeout;
      break;
    }
    case Server::Closed:
      settings.serverUrl = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort());
      break;
    case Server::Silent: {
      // Accepts connections (the backlog does) and never reads or answers.
      silentSocket_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = 0;
      EXPECT_EQ(bind(silentSocket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
      listen(silentSocket_, 8);
      socklen_t length = sizeof(address);
      getsockname(silentSocket_, reinterpret_cast<sockaddr*>(&address), &length);
      settings.serverUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
      break;
    }
  }
  game::Communication::Instance()->Configure(settings);
}

void TitleHarness::Start() {
  runtime_->Boot([] {
    // The home scene of this test; registered after the game's own screens, so it is the one made.
    game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<StandInHomeScene>(); });
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Title),
                                                    false);
  });
  Frame();
}

void TitleHarness::Frame() {
  runtime_->Frame(kFrame);
  if (game::Communication* channel = game::Communication::Instance(); channel && channel->InFlight() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TitleHarness::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void TitleHarness::Seconds(float s) {
  for (float t = 0; t < s - 1e-4f; t += kFrame) Frame();
}

bool TitleHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void TitleHarness::Tap(engine::GameObject* object) {
  auto* root = engine::FindObjectOfType<engine::UIRoot>();
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  // The input layer counts y from the bottom of the window, the UI from the top.
  const glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  Frame();
}

void TitleHarness::Type(const std::string& utf8) {
  runtime_->input().Enqueue(engine::InputEvent::Text(engine::InputEvent::Type::TextInput, utf8));
  Frame();
}

game::UIView* TitleHarness::View(const char* name) const {
  return game::UIViewManager::Instance().GetView(name);
}

void TitleHarness::Key(engine::KeyCode key) {
  runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
  runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
  Frame();
}

}  // namespace mowrace::test
