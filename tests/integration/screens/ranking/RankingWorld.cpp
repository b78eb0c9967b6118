#include "tests/integration/screens/ranking/RankingWorld.h"

#include <chrono>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/screens/ranking/RankingView.h"
#include "game/server/Communication.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

RankingWorld::RankingWorld(bool windowed, int width, int height) {
  profile_ = MakeTempDir("ranking-profile");
  serverDir_ = MakeTempDir("ranking-server");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());

  backend::ServerConfig config;
  config.database = (serverDir_ / "server.sqlite").string();
  storage_ = std::make_shared<SlowPages>(config.database);
  server_ = std::make_unique<backend::EmbeddedServer>(config, storage_);
  server_->Start();

  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config rc;
  rc.windowed = windowed;
  rc.width = width;
  rc.height = height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, rc);
  runtime_->Boot([] {});
  platform::ServerSettings settings;
  settings.serverUrl = server_->BaseUrl();
  settings.apiKey = config.apiKey;
  if (game::Communication* channel = game::Communication::Instance()) channel->Configure(settings);
  // Buttons take no press in the first second after start (their re-press lock starts at 0).
  WaitButtonLock();
}

backend::RankingPage RankingWorld::SlowPages::Ranking(const std::string& trackId, int64_t page,
                                                      int64_t askingUserId) {
  if (page == slowPage.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
  return backend::SqliteStorage::Ranking(trackId, page, askingUserId);
}

void RankingWorld::DelayRankingPage(int64_t page, std::chrono::milliseconds delay) {
  storage_->delayMs = static_cast<int>(delay.count());
  storage_->slowPage = page;
}

void RankingWorld::StopServer() {
  if (!server_) return;
  server_->Stop();
  server_.reset();
}

RankingWorld::~RankingWorld() {
  // The channel keeps connections alive; close them before the server stops.
  if (game::Communication* channel = game::Communication::Instance()) engine::Destroy(channel->gameObject());
  Frame();
  runtime_.reset();
  engine_.reset();
  StopServer();
  storage_.reset();
  platform::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
  std::filesystem::remove_all(serverDir_, ec);
}

int64_t RankingWorld::SeedRuns(const std::string& track, int count, int firstNameNumber) {
  std::vector<backend::ImportedRun> runs;
  for (int i = 0; i < count; ++i)
    runs.push_back({"Racer" + std::to_string(firstNameNumber + i), 60000 + 10 * i, 100 + i,
                    R"({"speed":2,"steering":4,"accel":1})"});
  storage_->ImportRuns(track, runs);
  const backend::RankingPage top = storage_->Ranking(track, 0, 0);
  return top.entries.empty() ? 0 : top.entries.front().userId;
}

void RankingWorld::Frame() {
  runtime_->Frame(kFrame);
}

bool RankingWorld::Until(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

void RankingWorld::Tap(engine::GameObject* object) {
  auto* root = engine::FindObjectOfType<engine::UIRoot>();
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  // The input layer counts y from the bottom of the window, the UI from the top.
  glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
  runtime_->input().Enqueue(
      engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
  Frame();
}

void RankingWorld::WaitButtonLock() {
  for (int i = 0; i < 65; ++i) Frame();
}

const game::CourseData& RankingWorld::Course(int courseId) const {
  return *game::DataManager::Instance().courseDataTable.GetByCourseId(courseId);
}

game::RankingView* RankingWorld::OpenRanking(int courseId, bool afterRace) {
  auto* screen = dynamic_cast<game::ICourseRankingScreen*>(
      game::UIViewManager::Instance().AddView(game::UIViewName::rankingView, true));
  auto* view = dynamic_cast<game::RankingView*>(screen);
  if (view == nullptr) return nullptr;
  if (afterRace)
    view->InitForAfterRace(Course(courseId), nullptr);
  else
    view->Init(Course(courseId), nullptr);
  return WaitPage(view) ? view : nullptr;
}

bool RankingWorld::WaitPage(game::RankingView* view) {
  engine::Ref<game::RankingView> ref(view);
  return Until([&] { return !ref || ref->repliesReceived >= ref->requestsSent; });
}

game::PopupView* RankingWorld::Popup() const {
  auto* popup =
      dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView(game::UIViewName::popupView));
  return popup != nullptr && popup->gameObject()->activeInHierarchy() ? popup : nullptr;
}

}  // namespace mowrace::test
