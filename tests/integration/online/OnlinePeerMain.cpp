// online_test_peer --profile NAME --user-id N: one copy of the game, headless, as two players on one
// machine run it. It searches for an opponent through the session (with no room address configured, so
// the first copy starts the embedded room service and the second reuses it), and when the room is full
// plays the room scene's and the race scene's parts: the host picks the course, the start is fixed on
// the shared clock, and each copy counts down in its own 60 Hz frames. It prints, one line each:
//   joined <player number> <host 0|1>   stage <track>   start <service seconds>
//   go <wall clock nanoseconds>         the frame in which the start time was reached
// and exits 0, or 1 after 30 s without a start.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/app/GameRuntime.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"

int main(int argc, char** argv) {
  std::string profile = "a";
  int userId = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--profile") == 0) profile = argv[i + 1];
    if (std::strcmp(argv[i], "--user-id") == 0) userId = std::atoi(argv[i + 1]);
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::PlayerPrefs::Open(platform::ProfileDirectory::Resolve(profile));
  game::GamePlayerPrefs::SetUserId(userId);
  game::GamePlayerPrefs::SetUserName(profile);
  auto engine = std::make_unique<engine::Engine>();
  if (const char* assets = std::getenv("MOWRACE_ASSETS")) engine::Resources::SetRoot(assets);
  auto runtime = std::make_unique<game::GameRuntime>(*engine, game::GameRuntime::Config{});
  game::DataManager::Instance().Load();

  game::RoomSessionManager* session = game::RoomSessionManager::Instance();
  game::VSRaceManager* vs = game::VSRaceManager::Instance();
  std::optional<double> start;
  bool entered = false;
  session->onChangeState.Subscribe([&](game::RoomSessionManager::State s) {
    if (s == game::RoomSessionManager::State::JoinedRoom)
      std::printf("joined %d %d\n", session->LocalPlayerNumber(), session->IsMasterClient() ? 1 : 0);
  });
  session->onChangeRoomMemberNum.Subscribe([&](int num, int max) {
    if (max != 0 && num == max && !entered) {
      entered = true;
      vs->EnterStage(nullptr);
    }
  });
  vs->onEnterStage.Subscribe([&](const std::string& track) {
    std::printf("stage %s\n", track.c_str());
    // The race scene sets up, then every player asks for the start; only the host's call sends.
    vs->SendStartTime();
  });
  vs->onChangeStartTime.Subscribe([&](double t) {
    start = t;
    std::printf("start %.6f\n", t);
  });
  vs->EnterRoom();

  const auto frame = std::chrono::microseconds(16667);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto next = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    runtime->Frame(1.0f / 60.0f);
    if (start && vs->GetTime() >= *start) {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::printf("go %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      // Stays a moment so the other copy's room does not empty before its own start.
      for (int i = 0; i < 30; ++i) {
        runtime->Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(frame);
      }
      return 0;
    }
    next += frame;
    std::this_thread::sleep_until(next);
  }
  std::printf("no start\n");
  return 1;
}
