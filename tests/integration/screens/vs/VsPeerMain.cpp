// vs_test_peer --profile NAME --user-id N --coins C: one copy of the whole game, headless, as a player
// runs it from the VS button: it boots into the VS room scene, presses Random Match, and when the race
// comes lets the autopilot drive its own mower. Every frame is a fixed 1/60 s step, as in the headless
// game. Waits on the other side (the room, the start on the shared clock, the rival's record) follow
// the wall clock; while this side's own mower drives, frames run back to back on the virtual clock, so
// three laps take seconds instead of minutes. Both sides' times are measured on their game clocks, so
// the winner is still decided by the race. It prints, one line each:
//   lobby                  the room scene is up
//   stage <track>          the host's course arrived
//   start <service s>      the start on the shared clock arrived
//   go <wall clock ns>     the frame in which this side's mower was released
//   result <rank>          the race's result as this side shows it (0 = won)
//   back <coins> <wins> <notice 0|1> <time-attack record of the course 0|1>   back in the lobby
// and exits 0 once back, or 1 after 240 s.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/app/GameRuntime.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/course/Stage.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/online/VSRaceManager.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceScene.h"
#include "game/screens/vs/VSLobbyView.h"
#include "game/screens/vs/VSRoomScene.h"
#include "game/tools/autopilot/Autopilot.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"

namespace {

long long WallNanos() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  std::string profile = "a";
  int userId = 1;
  int coins = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--profile") == 0) profile = argv[i + 1];
    if (std::strcmp(argv[i], "--user-id") == 0) userId = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--coins") == 0) coins = std::atoi(argv[i + 1]);
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::PlayerPrefs::Open(platform::ProfileDirectory::Resolve(profile));
  game::GamePlayerPrefs::SetUserId(userId);
  game::GamePlayerPrefs::SetUserName(profile);
  game::GamePlayerPrefs::SetCoin(coins);
  auto engine = std::make_unique<engine::Engine>();
  if (const char* assets = std::getenv("MOWRACE_ASSETS")) engine::Resources::SetRoot(assets);
  auto runtime = std::make_unique<game::GameRuntime>(*engine, game::GameRuntime::Config{});
  runtime->Boot([] {
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::VSRoom),
                                                    false);
  });

  game::VSRaceManager* vs = game::VSRaceManager::Instance();
  std::string track;
  vs->onEnterStage.Subscribe([&track](const std::string& t) {
    track = t;
    std::printf("stage %s\n", t.c_str());
  });
  vs->onChangeStartTime.Subscribe([](double t) { std::printf("start %.6f\n", t); });

  std::unique_ptr<game::Autopilot> pilot;
  engine->AddHook(engine::Engine::HookPhase::BeforeFrame, [&pilot] {
    if (pilot) pilot->Drive();
  });

  enum class Step { Boot, Lobby, Searching, Racing, Back } step = Step::Boot;
  bool wentGo = false;
  bool saidResult = false;
  int lobbyFrames = 0;
  std::shared_ptr<game::RaceScene> race;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(240);
  while (Clock::now() < deadline) {
    const auto now = Clock::now();
    runtime->Frame(1.0f / 60.0f);
    game::GameSceneManager* manager = game::GameSceneManager::Instance();
    auto room = std::dynamic_pointer_cast<game::VSRoomScene>(manager->currentScene);
    auto current = std::dynamic_pointer_cast<game::RaceScene>(manager->currentScene);
    if (step == Step::Boot && room && manager->ready()) {
      step = Step::Lobby;
      std::printf("lobby\n");
    } else if (step == Step::Lobby && room && ++lobbyFrames > 70) {
      // The button's own action, as a press runs it (the re-press lock of the first second is over).
      game::CustomButton* button = room->vsLobbyView->randomMatchButton;
      button->onClickAction->OnAction(button->IsInteractable());
      step = Step::Searching;
    } else if (step == Step::Searching && current) {
      race = current;
      step = Step::Racing;
    } else if (step == Step::Racing) {
      game::Main* main = race->main.get();
      // The mower is halted at its goal and goes with the course: the autopilot lets go first.
      if (pilot && (main == nullptr || main->endStarted() || !race->lawnMower)) pilot.reset();
      if (main != nullptr && !pilot && !main->endStarted() && main->setupFinished() && race->lawnMower &&
          main->stage && main->point) {
        pilot = std::make_unique<game::Autopilot>(*race->lawnMower.get(), *main->stage.get());
        pilot->PlanLaps(*main->point.get(), main->point->maxLap);
      }
      if (main != nullptr && !wentGo && main->raceState == game::Main::RaceState::Driving) {
        wentGo = true;
        std::printf("go %lld\n", WallNanos());
      }
      if (main != nullptr && !saidResult && main->vsResult() >= 0) {
        saidResult = true;
        std::printf("result %d\n", main->vsResult());
      }
      if (room) {
        pilot.reset();
        step = Step::Back;
        lobbyFrames = 0;
      }
    } else if (step == Step::Back && room && manager->ready() && ++lobbyFrames > 3) {
      // The online time is not a time-attack record of the course.
      std::string trackName = track;
      if (trackName.rfind("Track", 0) == 0) trackName.erase(0, 5);
      const bool best = game::GamePlayerPrefs::HasKey(game::GamePlayerPrefs::BestTrackKey(trackName)) ||
                        game::GamePlayerPrefs::HasKey(game::GamePlayerPrefs::CurrentTrackKey(trackName));
      std::printf("back %d %d %d %d\n", game::GamePlayerPrefs::GetCoin(), game::GamePlayerPrefs::GetVSWin(),
                  room->noticePopup() != nullptr ? 1 : 0, best ? 1 : 0);
      // Stays a moment so the win reaches the server before the game goes.
      for (int i = 0; i < 60; ++i) {
        runtime->Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
      runtime.reset();
      engine.reset();
      return 0;
    }
    game::Main* main = step == Step::Racing && race ? race->main.get() : nullptr;
    const bool driving =
        main != nullptr && main->raceState == game::Main::RaceState::Driving && !main->endStarted();
    if (!driving) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
  }
  std::printf("timeout\n");
  return 1;
}
