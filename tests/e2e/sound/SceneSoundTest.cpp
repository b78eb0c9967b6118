// What a player hears on each scene, measured from the sound device's own output: SDL's disk audio
// driver writes every sample the game sends to the card into a file, in real time. The game runs in a
// window with its sound on, as a player runs it, through the title, the garage (home), the course
// selection and a race driven by the autopilot; the recording is then cut into the stretches each scene
// held the screen and measured: the music is there, nothing clips, a button's click stands out over the
// music, and the mower's engine rises in pitch and level with its speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/app/GameRuntime.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/SceneFactory.h"
#include "game/core/sound/GameSoundEffects.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TutorialProgress.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/Autopilot.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/AudioMeasure.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using mowrace::test::StereoRecording;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 44100;
// Sound reaches the file up to a device buffer and a file buffer (about 50 ms) after the game made it;
// each stretch is measured from a little after it began.
constexpr double kSettle = 0.15;

// Music is well above silence on every screen that plays it; the game's default volume is half.
constexpr double kMusicFloorDbfs = -36.0;
// Nothing the game plays may come near full scale: at the default volume with a few dB to spare, at the
// settings' full volume still under it.
constexpr double kPeakCeilingDbfs = -3.0;
constexpr double kFullVolumeCeilingDbfs = -0.3;
// A click must be heard over the music: its loudest 50 ms this much above the music's typical 50 ms.
constexpr double kEffectOverMusicDb = 6.0;

// A stretch of the recording, in seconds of the recording, and what held the screen then.
struct Stretch {
  std::string what;
  double begin = 0.0, end = 0.0;
};

class SceneSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) return;
    dir_ = mowrace::test::MakeTempDir("scene-sound");
    recording_ = dir_ / "heard.raw";
    // The disk driver writes what the card would play; by default it takes a buffer's worth of time per
    // buffer, so the recording runs at the speed it would be heard.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    platform::PlayerPrefs::Open(dir_ / "profile");
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    engine_ = std::make_unique<engine::Engine>();
    game::GameRuntime::Config config;
    config.windowed = true;
    config.audioDevice = true;
    config.musicInBackground = true;  // as the program starts it
    runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
    engine_->AddHook(engine::Engine::HookPhase::BeforeFrame, [this] {
      if (pilot_) pilot_->Drive();
    });
    started_ = std::chrono::steady_clock::now();
  }

  void TearDown() override {
    pilot_.reset();
    runtime_.reset();
    engine_.reset();
    if (platform::PlayerPrefs::IsOpen()) platform::PlayerPrefs::Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // One frame of game time, then a wait until the wall clock has caught up with it, so that game and
  // sound run at the same speed (a slow machine only makes the game lag the sound, never lead it).
  void Frame() {
    runtime_->Frame(kFrame);
    ++frames_;
    const auto due = started_ + std::chrono::microseconds(static_cast<long long>(frames_ * kFrame * 1e6));
    std::this_thread::sleep_until(due);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Runs frames for `seconds` of heard sound.
  void Hear(double seconds) {
    const double until = Heard() + seconds;
    while (Heard() < until) Frame();
  }
  // How far the recording has got, in seconds.
  double Heard() const {
    std::error_code ec;
    const auto bytes = fs::file_size(recording_, ec);
    return ec ? 0.0 : static_cast<double>(bytes / 4) / kRate;
  }

  bool SceneReady() const {
    game::GameSceneManager* manager = game::GameSceneManager::Instance();
    return manager != nullptr && manager->ready() && manager->currentScene != nullptr;
  }
  bool MusicPlaying() const {
    game::SoundManager* sound = game::SoundManager::Instance();
    engine::AudioSource* source = sound ? sound->BGM().audioSource.get() : nullptr;
    return source != nullptr && source->isPlaying();
  }
  // Changes to `scene` once the scene manager takes changes, and waits until it is the current one.
  void ChangeScene(const std::shared_ptr<game::BaseScene>& scene) {
    game::GameSceneManager* manager = game::GameSceneManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return SceneReady(); }, 20 * 60)) << "the scene manager never settled";
    manager->ChangeScene(scene, true);
    ASSERT_TRUE(RunUntil([&] { return manager->currentScene == scene && manager->ready(); }, 20 * 60))
        << "the scene never came";
  }
  // A scene's music: up once the scene is entered and its track made, then `seconds` of it.
  Stretch HearScene(const std::string& what, double seconds) {
    EXPECT_TRUE(RunUntil([&] { return MusicPlaying(); }, 20 * 60)) << what << ": no music";
    const double begin = Heard();
    Hear(seconds);
    return {what, begin + kSettle, Heard()};
  }

  // The control pressed where it is drawn, as the mouse presses it, once it is shown, takes presses and
  // has settled where it is drawn.
  void Press(game::CustomButton* button) {
    ASSERT_TRUE(RunUntil(
        [&] { return button->gameObject()->activeInHierarchy() && button->IsInteractable(); }, 5 * 60))
        << "the button never took presses";
    auto* root = engine::FindObjectOfType<engine::UIRoot>();
    root->LayoutNow();
    const engine::PixelRect r = button->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    // The input layer counts y from the bottom of the window, the UI from the top.
    const glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
    runtime_->input().Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
    runtime_->input().Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
    Frame();
  }

  // A button's click on one of the effect channels.
  bool ClickSounding() const {
    game::SoundManager* sound = game::SoundManager::Instance();
    for (int i = 0; sound != nullptr && i < game::SePlayer::SE_MAX; ++i) {
      engine::AudioSource* source = sound->SE().Source(i);
      if (source != nullptr && source->isPlaying() && source->clip() &&
          (source->clip()->name() == "Ok" || source->clip()->name() == "Cancel"))
        return true;
    }
    return false;
  }

  game::LawnMower* Mower() const { return engine::FindObjectOfType<game::LawnMower>(); }
  game::Main* Race() const { return engine::FindObjectOfType<game::Main>(); }
  engine::AudioSource* EngineSource() const {
    game::SoundManager* sound = game::SoundManager::Instance();
    if (sound == nullptr) return nullptr;
    for (int i = 0; i < game::SePlayer::SE_MAX; ++i) {
      engine::AudioSource* source = sound->SE().Source(i);
      if (source != nullptr && source->isPlaying() && source->clip() && source->clip()->name() == "Engine")
        return source;
    }
    return nullptr;
  }
  float SpeedRatio() const {
    game::LawnMower* mower = Mower();
    const float top = mower ? mower->tuningData.GetSpeedMax() : 0.0f;
    return top > 0.0f ? std::abs(mower->speed) / top : 0.0f;
  }

  fs::path dir_, recording_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
  std::unique_ptr<game::Autopilot> pilot_;
  std::chrono::steady_clock::time_point started_;
  long frames_ = 0;
};

void Report(const StereoRecording& heard, const Stretch& s) {
  const auto w = heard.Window(s.begin, s.end);
  std::printf("sound: %-22s %6.2f-%6.2f s  RMS %6.1f dBFS  peak %6.1f dBFS  longest full-scale run %zu\n",
              s.what.c_str(), s.begin, s.end, mowrace::test::RmsDbfs(w), mowrace::test::PeakDbfs(w),
              mowrace::test::LongestFullScaleRun(w));
}

TEST_F(SceneSound, EveryScenesMusicEffectsAndEngineAsHeard) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  ASSERT_EQ(engine::AudioSystem::Current()->backend().name(), "sdl_mixer")
      << "the sound device did not open on SDL's disk driver";

  // A returning player past every tutorial, so no first-start question holds a scene up.
  game::GamePlayerPrefs::SetUserId(9);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                                static_cast<int>(game::TutorialProgress::LetsPlaySilver));

  // The title, as the program opens it; it moves on to the garage by itself.
  runtime_->Boot([] {
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Title), true);
  });
  Frame();
  const Stretch title = HearScene("title music", 1.5);

  // The garage: its music, then a click on one of its buttons (or on the question a first visit asks).
  ASSERT_TRUE(RunUntil(
      [&] {
        game::GameSceneManager* manager = game::GameSceneManager::Instance();
        return SceneReady() && manager->currentScene->sceneType == game::SceneType::Home;
      },
      20 * 60))
      << "the title never moved on to the garage";
  const Stretch garage = HearScene("garage music", 1.5);
  game::CustomButton* button = nullptr;
  if (auto* popup = engine::FindObjectOfType<game::PopupView>()) {
    button = popup->noButton->gameObject()->activeInHierarchy() ? popup->noButton : popup->yesButton;
  } else if (game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView()) {
    button = menu->tuningButton;
  }
  ASSERT_NE(button, nullptr);
  std::printf("sound: pressing %s\n", button->gameObject()->name().c_str());
  const double clickAt = Heard();
  Press(button);
  EXPECT_TRUE(ClickSounding()) << "the press played no click";
  Hear(0.6);
  const Stretch click{"garage button click", clickAt, clickAt + 0.6};

  // The same at the loudest the settings allow: a click on the tuning button over the music.
  game::SoundManager::Instance()->SetSoundVolumeScale(1.0f);
  const double loudFrom = Heard();
  Hear(0.8);
  const Stretch loudMusic{"garage music, full volume", loudFrom + kSettle, Heard()};
  game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
  ASSERT_NE(menu, nullptr);
  const double loudClickAt = Heard();
  Press(menu->tuningButton);
  EXPECT_TRUE(ClickSounding()) << "the tuning button played no click";
  Hear(0.6);
  const Stretch loudClick{"tuning click, full volume", loudClickAt, loudClickAt + 0.6};
  game::SoundManager::Instance()->SetSoundVolumeScale(game::GamePlayerPrefs::DEFAULT_SOUND_VOLUME);

  const auto course = game::SceneFactory::Create(game::SceneType::Course);
  ChangeScene(course);
  const Stretch courseSelect = HearScene("course music", 1.2);

  // A race: the engine idling through the count-down, then the autopilot at the wheel until the mower
  // has held nine tenths of its top speed for a while.
  game::RaceData data;
  data.trackSceneName = "Track0001";
  auto race = std::make_shared<game::RaceScene>();
  race->Setup(data);
  game::Utility::courseData = race->raceData.courseData;
  ChangeScene(race);
  ASSERT_TRUE(
      RunUntil([&] { return SceneReady() && Race() && Race()->setupFinished() && EngineSource() != nullptr; },
               30 * 60))
      << "the race never started its engine";
  const double idleFrom = Heard();
  const float idlePitch = EngineSource()->pitch();
  Hear(2.5);
  const Stretch idle{"race engine, idle", idleFrom + kSettle, Heard()};
  EXPECT_EQ(Race()->raceState, game::Main::RaceState::WaitForStart) << "the idle stretch ran into the race";
  {
    // The race plays its own track, not the menus' one carried over from the course list.
    const engine::AudioSource* music = game::SoundManager::Instance()->BGM().audioSource.get();
    ASSERT_TRUE(music != nullptr && music->clip() != nullptr);
    EXPECT_EQ(music->clip()->name(), "BGM_02");
  }

  ASSERT_TRUE(RunUntil([&] { return Race()->raceState == game::Main::RaceState::Driving; }, 10 * 60));
  pilot_ = std::make_unique<game::Autopilot>(*Mower(), *Race()->stage);
  pilot_->PlanLaps(*Race()->point, Race()->point->maxLap);
  // The pitch the game asked for, averaged over the frames of the stretch.
  double fastFrom = -1.0, pitchSum = 0.0;
  int pitchFrames = 0;
  Stretch fast{"race engine, top speed", 0.0, 0.0};
  ASSERT_TRUE(RunUntil(
      [&] {
        if (SpeedRatio() < 0.9f || EngineSource() == nullptr) {
          fastFrom = -1.0;
          return false;
        }
        if (fastFrom < 0.0) {
          fastFrom = Heard();
          pitchSum = 0.0;
          pitchFrames = 0;
        }
        pitchSum += EngineSource()->pitch();
        ++pitchFrames;
        return Heard() - fastFrom >= 0.8;
      },
      15 * 60))
      << "the mower never held its top speed";
  fast.begin = fastFrom + kSettle;
  fast.end = Heard();
  const double fastPitch = pitchSum / pitchFrames;
  pilot_.reset();
  runtime_.reset();  // closes the device, which writes out the last of the file

  const StereoRecording heard = mowrace::test::ReadRawStereo16(recording_, kRate);
  ASSERT_GT(heard.seconds(), fast.end - 0.1) << "the recording stops before the race did";
  for (const Stretch& s : {title, garage, click, loudMusic, loudClick, courseSelect, idle, fast})
    Report(heard, s);

  for (const Stretch& s : {title, garage, courseSelect}) {
    SCOPED_TRACE(s.what);
    EXPECT_GT(mowrace::test::RmsDbfs(heard.Window(s.begin, s.end)), kMusicFloorDbfs);
    // Not one stretch of the music's 250 ms windows falls silent: a track that stops or stutters would.
    for (double level : mowrace::test::ShortWindowDbfs(heard.Window(s.begin, s.end), kRate, 0.25))
      EXPECT_GT(level, kMusicFloorDbfs - 12.0);
  }

  // Everything the game played, start to end: nothing clips, even at full volume, and at the default
  // volume there is room to spare.
  const auto whole = heard.Window(0.0, heard.seconds());
  std::printf("sound: whole recording %.2f s, peak %.1f dBFS, longest full-scale run %zu\n", heard.seconds(),
              mowrace::test::PeakDbfs(whole), mowrace::test::LongestFullScaleRun(whole));
  EXPECT_LT(mowrace::test::PeakDbfs(whole), kFullVolumeCeilingDbfs);
  EXPECT_LE(mowrace::test::LongestFullScaleRun(whole), 1u);
  for (const Stretch& s : {title, garage, click, courseSelect, idle, fast}) {
    SCOPED_TRACE(s.what);
    EXPECT_LT(mowrace::test::PeakDbfs(heard.Window(s.begin, s.end)), kPeakCeilingDbfs);
  }

  // The click against the music alone just before it: its typical 50 ms, and its loudest (a drum hit).
  const auto music = heard.Window(garage.begin, garage.end);
  const double bed = mowrace::test::MedianWindowDbfs(music, kRate, 0.05);
  const double bedLoudest = mowrace::test::LoudestWindowDbfs(music, kRate, 0.05);
  const double clickLevel =
      mowrace::test::LoudestWindowDbfs(heard.Window(click.begin, click.end), kRate, 0.05);
  std::printf("sound: click %.1f dBFS over a music bed of %.1f dBFS (loudest %.1f): %+.1f dB (%+.1f dB)\n",
              clickLevel, bed, bedLoudest, clickLevel - bed, clickLevel - bedLoudest);
  EXPECT_GT(clickLevel - bed, kEffectOverMusicDb);
  EXPECT_GT(clickLevel, bedLoudest) << "the click is no louder than the music's own beats";

  // The engine's firing strokes come at its idle rate times the pitch the game gave it.
  const auto idleMono = mowrace::test::Mono(heard.Window(idle.begin, idle.end));
  const auto fastMono = mowrace::test::Mono(heard.Window(fast.begin, fast.end));
  const double idleHz = mowrace::test::RepetitionHz(idleMono, kRate, 12.0, 90.0);
  const double fastHz = mowrace::test::RepetitionHz(fastMono, kRate, 12.0, 90.0);
  const double idleDb = mowrace::test::RmsDbfs(heard.Window(idle.begin, idle.end));
  const double fastDb = mowrace::test::RmsDbfs(heard.Window(fast.begin, fast.end));
  std::printf("sound: engine idle %.1f Hz (pitch %.2f) %.1f dBFS, top speed %.1f Hz (pitch %.2f) %.1f dBFS\n",
              idleHz, idlePitch, idleDb, fastHz, fastPitch, fastDb);
  const double firing = game::GameSoundEffects::kEngineFiringRate;
  EXPECT_NEAR(idleHz, firing * idlePitch, 0.08 * firing * idlePitch);
  EXPECT_NEAR(fastHz, firing * fastPitch, 0.08 * firing * fastPitch);
  EXPECT_GT(fastHz, idleHz * 1.4);
  EXPECT_GT(fastDb, idleDb + 3.0);
}

}  // namespace
