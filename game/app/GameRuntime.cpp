#include "game/app/GameRuntime.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OverlayUIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/app/SoundDeviceOpening.h"
#include "game/core/GameBoot.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/UIViewManager.h"
#include "game/core/sound/CreateSoundManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/looks/PaintedPictures.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "game/race/RacePlay.h"
#include "game/screens/ScreenRegistry.h"
#include "game/screens/title/TitleScreens.h"
#include "game/server/Communication.h"
#include "game/services/AdsUtility.h"
#include "game/services/AuthUtility.h"
#include "game/services/PlatformServices.h"
#include "game/services/Utility.h"
#include "platform/net/ServerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"
#include "platform/room/EmbeddedRoom.h"
#include "platform/room/RoomDirectory.h"
#include "platform/room/RoomSettings.h"
#ifdef MOWRACE_HAS_EMBEDDED_SERVER
#include "game/server/EmbeddedServices.h"
#endif

namespace game {

struct GameRuntime::Services {
  std::unique_ptr<engine::SdlEventPump> pump;
  // The room service of the online race, started on loopback the first time a race is searched for.
  std::unique_ptr<platform::EmbeddedRoom> room;
#ifdef MOWRACE_HAS_EMBEDDED_SERVER
  std::unique_ptr<EmbeddedServices> server;
#endif
};

GameRuntime::GameRuntime(engine::Engine& engine, const Config& config)
    : engine_(engine), services_(std::make_unique<Services>()) {
  if (config.prepareTitle) {
    RegisterTitlePictures();
    PaintedPictures::PaintAhead({TitlePicturePaths::BACKGROUND, TitlePicturePaths::ARTWORK});
  }
  if (config.windowed) {
    engine::WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.fullscreen = config.fullscreen;
    wc.sizeFromDisplay = config.sizeFromDisplay;
    wc.placement = config.placement;
    window_ = std::make_unique<engine::Window>(wc);
    backend_ = std::make_unique<engine::GlBackend>(*window_);
  } else {
    backend_ = std::make_unique<engine::NullBackend>(glm::ivec2(config.width, config.height));
  }
  render_ = std::make_unique<engine::RenderSystem>(*backend_);
  render_->AttachTo(engine_);
  input_ = std::make_unique<engine::InputSystem>();
  if (config.windowed) {
    services_->pump = std::make_unique<engine::SdlEventPump>();
    input_->SetSource(services_->pump.get());
  }
  input_->AttachTo(engine_);
  // A start on the title hears nothing but its music at first, which waits for the device; any other
  // start (a race from the command line) opens the device at once, so its engine sound starts with it.
  if (config.audioDevice && config.prepareTitle)
    OpenSoundDeviceInBackground();
  else
    audio_ = config.audioDevice ? engine::AudioSystem::OpenDevice() : engine::AudioSystem::OpenSilent();
  BuildBaseScene(config);
  if (config.prepareTitle) MakeTitleMusicAhead();
  AddStatsHooks(config);
}

void GameRuntime::OpenSoundDeviceInBackground() {
  // After the window and the event pump, whose SDL start-up the worker's must not meet. The device's
  // AudioSystem takes over before the first frame that finds it open; the listener already in the
  // base scene registers with it as it is made.
  soundDevice_ = std::make_unique<SoundDeviceOpening>();
  soundDevice_->Start();
  engine_.AddHook(engine::Engine::HookPhase::BeforeFrame, [this] {
    if (audio_ == nullptr && soundDevice_ != nullptr) audio_ = soundDevice_->TakeIfOpen();
  });
}

void GameRuntime::AddStatsHooks(const Config& config) {
  engine::RenderSystem* render = render_.get();
  engine::InputSystem* input = input_.get();
  // F3 shows or hides the frame statistics over any screen.
  engine_.AddHook(engine::Engine::HookPhase::BeforeFrame, [render, input] {
    if (input->GetKeyDown(engine::KeyCode::F3)) render->setStatsShown(!render->statsShown());
  });
  if (!config.statsLog) return;
  // After the render hook (added before this one), so the frame just shown counts.
  auto lastLine = std::make_shared<double>(-1.0);
  engine_.AddHook(engine::Engine::HookPhase::Render, [render, lastLine] {
    const engine::FrameStats& stats = render->stats();
    if (stats.empty() || stats.last().end - *lastLine < 1.0) return;
    *lastLine = stats.last().end;
    std::fprintf(stderr, "mowrace: %s\n", stats.Summary().c_str());
  });
}

GameRuntime::~GameRuntime() {
  // A device still opening is waited for and closed before the services SDL stands on go.
  soundDevice_.reset();
  // The scene outlives these services; its UI must not draw through a renderer that is gone.
  if (engine::Engine::HasCurrent())
    if (engine::UIRoot* root = engine::UIRoot::Find()) root->SetRenderer(nullptr);
  PlatformServices::Reset();
  PaintedPictures::DropPaintedAhead();
  // The chosen course points into the data tables, which go with this game.
  Utility::courseData = nullptr;
}

void GameRuntime::BuildBaseScene(const Config& config) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->AddComponent<engine::AudioListener>();

  auto* rootUI = engine::GameObject::Create("RootUI");
  auto* root = rootUI->AddComponent<engine::UIRoot>();
  root->SetScreenSize(backend_->drawableSize());
  uiRenderer_ = std::make_unique<engine::OverlayUIRenderer>(*render_, *root);
  root->SetRenderer(uiRenderer_.get());
  rootUI->AddComponent<engine::EventSystem>();
  engine::Ref<engine::UIRoot> rootRef(root);
  engine::RenderBackend* backend = backend_.get();
  // The UI lays itself out for the window's current size, so a resize or a full-screen switch rescales it.
  engine_.AddHook(engine::Engine::HookPhase::BeforeFrame, [rootRef, backend] {
    if (engine::UIRoot* r = rootRef.get()) r->SetScreenSize(backend->drawableSize());
  });

  CreateSoundManager(nullptr,
                     config.musicInBackground ? MusicLoading::Background : MusicLoading::OnFirstPlay);

  auto* channel = engine::GameObject::Create("Communication")->AddComponent<Communication>();
  std::string shareUrl;
  try {
    platform::ServerSettings settings = platform::ServerSettings::Load();
#ifdef MOWRACE_HAS_EMBEDDED_SERVER
    if (config.embeddedServer) {
      services_->server = std::make_unique<EmbeddedServices>(
          EmbeddedServices::StartIfNeeded(settings, platform::ProfileDirectory::Resolve(std::nullopt)));
      settings = services_->server->ChannelSettings();
      if (!services_->server->announceProblem().empty())
        std::fprintf(stderr, "mowrace: other copies of the game cannot share this server: %s\n",
                     services_->server->announceProblem().c_str());
    }
#endif
    channel->Configure(settings);
    serverDescription_ = settings.serverUrl;
    shareUrl = platform::ServerSettings::SharePageOf(settings.serverUrl);
#ifdef MOWRACE_HAS_EMBEDDED_SERVER
    if (services_->server && !services_->server->ShareUrl().empty()) shareUrl = services_->server->ShareUrl();
#endif
#ifdef MOWRACE_HAS_EMBEDDED_SERVER
    if (services_->server && services_->server->source() == EmbeddedServices::Source::Started)
      serverDescription_ += " (started here)";
    else if (services_->server && services_->server->source() == EmbeddedServices::Source::Reused)
      serverDescription_ += " (shared with another copy of the game)";
    // When the copy running the shared server closes, this copy runs it; should it have had to take
    // another port, the channel is told the new address before its next request.
    if (services_->server && services_->server->source() == EmbeddedServices::Source::Reused) {
      EmbeddedServices* server = services_->server.get();
      engine::Ref<Communication> channelRef(channel);
      engine_.AddHook(engine::Engine::HookPhase::BeforeFrame, [server, channelRef] {
        if (auto changed = server->TakeChangedSettings())
          if (Communication* c = channelRef.get()) c->Configure(*changed);
      });
    }
#endif
  } catch (const std::exception& e) {
    // The game plays without its server: records stay local and no ghost comes down.
    std::fprintf(stderr, "mowrace: no game server: %s\n", e.what());
  }

  // The platform's services, chosen here once: the local ad clip, games service, analytics log,
  // clipboard and URL opener, kept with the player's profile.
  try {
    const std::filesystem::path profile = platform::PlayerPrefs::IsOpen()
                                              ? platform::PlayerPrefs::Store().FilePath().parent_path()
                                              : std::filesystem::path();
    if (!profile.empty()) {
      platform::ServiceSettings serviceSettings = platform::ServiceSettings::Load();
      // A shared record links to the share page of the game's own server unless another page is set.
      if (!serviceSettings.share.pageUrlSet && !shareUrl.empty()) serviceSettings.share.pageUrl = shareUrl;
      PlatformServices::Install(PlatformServices::Local(profile, serviceSettings));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace: platform services are off: %s\n", e.what());
  }

  engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();

  // The online race: the session over our room client and the VS race manager, for the whole run. With
  // no room address configured the game's own room service starts in-process (or the one another copy
  // of the game of this user runs is reused), so two copies on one machine meet with no set-up.
  engine::GameObject* online = engine::GameObject::Create("RoomSessionManager");
  auto* session = online->AddComponent<RoomSessionManager>();
  online->AddComponent<VSRaceManager>();
  Services* services = services_.get();
  session->Configure(platform::MakeEnetRoomService(), [services]() -> platform::RoomSettings {
    const platform::RoomSettings settings = platform::RoomSettings::Load();
    if (settings.HasAddress()) return settings;
    if (!services->room)
      services->room = std::make_unique<platform::EmbeddedRoom>(platform::EmbeddedRoom::StartIfNeeded(
          settings, platform::ProfileDirectory::Resolve(std::nullopt), RoomSessionManager::GAME_VERSION));
    return services->room->Address();
  });
  // With a game server configured and no room address, the server's directory names the room
  // service (the least-loaded of a fleet); when it names none the default above stands.
  session->SetDirectory([]() -> std::optional<platform::RoomSettings> {
    if (platform::RoomSettings::Load().HasAddress()) return std::nullopt;
    const platform::RoomDirectoryAnswer answer =
        platform::RoomDirectory::Ask(platform::ServerSettings::Load());
    if (!answer.problem.empty())
      std::fprintf(stderr, "mowrace: no room service from the game server: %s\n", answer.problem.c_str());
    return answer.address;
  });

  boot_ = engine::GameObject::Create("GameBoot")->AddComponent<GameBoot>();
}

void GameRuntime::Boot(std::function<void()> firstScene) {
  RacePlay::RegisterAll();
  RegisterScreens();
  GameBoot::Steps steps;
  steps.signIn = [] { AuthUtility::Auth(nullptr); };
  steps.adsInit = [] { AdsUtility::Init(); };
  steps.dataLoad = [] {
    DataManager::Instance().Load();
    UIViewManager::CheckLayouts();
  };
  steps.progressLoad = [] { GameDataManager::Instance().Load(); };
  steps.eventInit = [] { GameEventManager::Instance().Init(); };
  steps.sceneManagerInit = [] {
    if (GameSceneManager* manager = GameSceneManager::Instance()) manager->Init();
  };
  steps.firstScene = std::move(firstScene);
  boot_->SetSteps(std::move(steps));
}

void GameRuntime::MakeTitleMusicAhead() {
  if (SoundManager* sound = SoundManager::Instance()) {
    const auto index = static_cast<std::size_t>(BGM::BGM_01);
    if (index < sound->BGM().audioClips.size() && sound->BGM().audioClips[index])
      sound->BGM().audioClips[index]->LoadInBackground();
  }
}

bool GameRuntime::Frame(float dt) {
  // The quit request is read after the engine's frame, so input handled in this frame counts at
  // once and the closing frame still runs in full.
  engine_.Frame(dt);
  return !input_->quitRequested();
}

bool GameRuntime::Screenshot(const std::string& path) {
  return render_->Screenshot(path);
}

}  // namespace game
