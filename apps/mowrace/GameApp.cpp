#include "apps/mowrace/GameApp.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "apps/mowrace/LinkStart.h"
#include "apps/mowrace/WindowMemory.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Window.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameBoot.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/MyCourses.h"
#include "game/events/DeepLinkEvent.h"
#include "game/race/PlayerCourses.h"
#include "game/race/RaceScene.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "platform/install/AssetDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"
#include "sim/base/DataError.h"
#include "sim/course/CourseFile.h"
#include "sim/course/CourseFormatError.h"

namespace app {
namespace {

constexpr float kHeadlessFrameStep = 1.0f / 60.0f;

#ifndef MOWRACE_INSTALLED_ASSETS
#define MOWRACE_INSTALLED_ASSETS ""
#endif

std::shared_ptr<game::RaceScene> MakeRace(const std::string& track) {
  auto scene = std::make_shared<game::RaceScene>();
  game::RaceData data;
  data.trackSceneName = track;
  scene->Setup(data);
  game::Utility::courseData = scene->raceData.courseData;
  return scene;
}

// Each link that reaches the running game, on the main thread: the one it was started with and those
// later copies hand over. The deep-link event takes the query from here.
void ReceiveLink(const std::string& query) {
  // The query is printable ASCII of bounded length (IncomingLink), safe for a terminal line.
  std::fprintf(stderr, "mowrace: link received: %s\n", query.c_str());
  game::QueueLink(query);
}

// Another copy was started without a link: the player is looking for this window.
void ComeToTheFront(game::GameRuntime& runtime) {
  std::fprintf(stderr, "mowrace: another copy asked this one to come to the front\n");
  engine::Window* window = runtime.window();
  if (window == nullptr || window->sdlWindow() == nullptr) return;
  if (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window->sdlWindow());
  SDL_RaiseWindow(window->sdlWindow());
}

double RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int RunGameWithAssets(const Options& options);

int RunGame(const Options& options) {
  const auto assets = platform::AssetDirectory::FindForThisProgram(MOWRACE_INSTALLED_ASSETS);
  if (!assets.found) {
    std::fprintf(stderr, "mowrace: %s\n", assets.Problem().c_str());
    return 1;
  }
  engine::Resources::SetRoot(*assets.found);
  try {
    return RunGameWithAssets(options);
  } catch (const game::DataError& e) {
    // The data is read at start, before the first frame; without it there is no game to show.
    std::fprintf(stderr, "mowrace: the game data is broken: %s\n", e.what());
  } catch (const game::CourseFormatError& e) {
    std::fprintf(stderr, "mowrace: a course cannot be loaded: %s\n", e.what());
  }
  return 1;
}

int RunGameWithAssets(const Options& options) {
  const auto profileDirectory = platform::ProfileDirectory::Resolve(
      options.profile.empty() ? std::nullopt : std::optional<std::string>(options.profile));
  // Before anything of the player's is opened: a copy that only hands its link over ends here.
  LinkStart links = StartLinks(options, profileDirectory);
  if (links.exitCode) return *links.exitCode;
  platform::LinkIntake& intake = *links.intake;
  platform::PlayerPrefs::Open(profileDirectory);
  engine::Engine engine;

  if (options.headless && options.autopilot) {
    game::GameRuntime runtime(engine, game::GameRuntime::Config{});
    return game::RunAutopilotRace(options.race, std::cout);
  }

  game::GameRuntime::Config config;
  config.windowed = !options.headless;
  config.fullscreen = options.fullscreen;
  if (options.size) {
    config.width = options.size->first;
    config.height = options.size->second;
  } else {
    config.sizeFromDisplay = true;
    config.placement = RememberedWindowPlacement();
  }
  config.audioDevice = !options.headless;
  // Headless too: the title shows at once and its (silent) music follows when it is made.
  config.musicInBackground = true;
  config.prepareTitle = options.race.empty();
  config.embeddedServer = true;
  config.statsLog = options.stats;
  // SDL would fall back to a video driver that shows nothing (and run on); without a display the
  // player is told at once instead.
  if (!options.headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::fprintf(stderr,
                 "mowrace: no display to open the game window on (DISPLAY is not set).\n"
                 "Run it on a desktop, under Xvfb, or with --headless.\n");
    return 1;
  }
  std::unique_ptr<game::GameRuntime> runtime;
  try {
    runtime = std::make_unique<game::GameRuntime>(engine, config);
  } catch (const engine::WindowError& e) {
    std::fprintf(stderr,
                 "mowrace: cannot open the game window (%s).\n"
                 "Is a display available? Set DISPLAY, or run with --headless.\n",
                 e.what());
    return 1;
  }

  intake.onLink = ReceiveLink;
  intake.onFront = [&runtime] { ComeToTheFront(*runtime); };

  if (!runtime->serverDescription().empty())
    std::fprintf(stderr, "mowrace: game server %s\n", runtime->serverDescription().c_str());

  // With --race the game starts on that course's race (and leaving it goes to the course list);
  // otherwise it opens on the title.
  const std::string& track = options.race;
  bool unknownTrack = false;
  bool noTitle = false;
  std::shared_ptr<game::RaceScene> race;
  runtime->Boot([&track, &unknownTrack, &noTitle, &race] {
    game::GameSceneManager* manager = game::GameSceneManager::Instance();
    if (manager == nullptr) return;
    if (track.empty()) {
      std::shared_ptr<game::BaseScene> title = game::SceneFactory::Create(game::SceneType::Title);
      if (title == nullptr) {
        noTitle = true;
        return;
      }
      manager->ChangeScene(title, true);
      return;
    }
    // A player's own course by its scene name ("MyCourse_NAME"), once its check says it can be raced.
    if (const auto own = game::MyCourses::NameOfScene(track)) {
      std::optional<game::RaceData> data = game::PlayerCourses::RaceFor(*own);
      if (!data) {
        unknownTrack = true;
        return;
      }
      race = std::make_shared<game::RaceScene>();
      race->Setup(*data);
      game::Utility::courseData = data->courseData;
      manager->ChangeScene(race, true);
      return;
    }
    if (game::DataManager::Instance().courseDataTable.GetByTrackName(track) == nullptr) {
      unknownTrack = true;
      return;
    }
    // Read the course once up front, so a broken file ends the start with its file and line (thrown to
    // RunGame) rather than as a race with no course in it.
    game::CourseFile::Load(track);
    race = MakeRace(track);
    manager->ChangeScene(race, true);
  });
  // A race asked for on the command line that cannot be set up ends the game.
  auto failed = [&race] { return race && race->loadFailed; };
  // Only a build without the course list leaves the race this way.
  bool leave = false;
  game::RaceScene::onLeave = [&leave] { leave = true; };
  auto stop = [&] {
    return unknownTrack || noTitle || leave || failed() || game::UIViewManager::LayoutFailure();
  };
  // Links wait in the intake until the boot has set up the event queue: one queued before would be
  // swept away with the queue's start-up, and the link the game was opened with would be lost.
  auto takeLinks = [&runtime, &intake] {
    if (runtime->boot() != nullptr && runtime->boot()->booted()) intake.Poll();
  };

  if (options.headless) {
    const int frames = options.frames.value_or(600);
    for (int i = 0; i < frames && !stop(); ++i) {
      runtime->Frame(kHeadlessFrameStep);
      takeLinks();
    }
  } else {
    double last = RealSeconds();
    for (int i = 0; !options.frames || i < *options.frames; ++i) {
      const double now = RealSeconds();
      const float dt = static_cast<float>(now - last);
      last = now;
      if (!runtime->Frame(dt) || stop()) break;
      takeLinks();
    }
  }
  game::RaceScene::onLeave = nullptr;
  if (engine::Window* window = runtime->window()) RememberWindowPlacement(window->placement());
  if (noTitle) {
    std::fprintf(stderr, "mowrace: this build has no title screen\n");
    return 1;
  }
  if (unknownTrack) {
    std::fprintf(stderr, "mowrace: there is no course named '%s'\n", track.c_str());
    return 2;
  }
  if (failed()) {
    std::fprintf(stderr, "mowrace: the course '%s' could not be loaded (see the message above)\n",
                 track.c_str());
    return 1;
  }
  if (const auto& layout = game::UIViewManager::LayoutFailure()) {
    std::fprintf(stderr, "mowrace: a view layout is broken: %s\n", layout->c_str());
    return 1;
  }
  if (!options.screenshot.empty() && !runtime->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "mowrace: could not write the screenshot to %s\n", options.screenshot.c_str());
    if (!options.headless) return 1;
  }
  return 0;
}

}  // namespace app
