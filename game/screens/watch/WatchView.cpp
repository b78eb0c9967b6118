#include "game/screens/watch/WatchView.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/CourseData.h"
#include "game/screens/watch/WatchDragArea.h"
#include "game/screens/watch/WatchScene.h"
#include "game/services/Utility.h"

namespace game {

namespace {

// Quick repeated presses (a speed, then another) all count.
constexpr float PRESS_INTERVAL = 0.2f;

}  // namespace

void WatchView::Bind(engine::LayoutBinder& b) {
  backButton = b.Require<CustomButton>("Frame/TopBar/BackButton", "CustomButton");
  raceButton = b.Require<CustomButton>("Frame/TopBar/RaceButton", "CustomButton");
  title = b.Require<UIText>("Frame/TopBar/Title", "UIText");
  subtitle = b.Require<UIText>("Frame/TopBar/Subtitle", "UIText");
  timeText = b.Require<UIText>("Frame/BottomBar/TimeText", "UIText");
  scrubber = b.Require<engine::Slider>("Frame/BottomBar/Scrubber", "Slider");
  playButton = b.Require<CustomButton>("Frame/BottomBar/PlayButton", "CustomButton");
  playButtonText = b.Require<UIText>("Frame/BottomBar/PlayButton/Text", "UIText");
  speedButtons[0] = b.Require<CustomButton>("Frame/BottomBar/Speed05Button", "CustomButton");
  speedButtons[1] = b.Require<CustomButton>("Frame/BottomBar/Speed1Button", "CustomButton");
  speedButtons[2] = b.Require<CustomButton>("Frame/BottomBar/Speed2Button", "CustomButton");
  chaseButton = b.Require<CustomButton>("Frame/BottomBar/ChaseButton", "CustomButton");
  orbitButton = b.Require<CustomButton>("Frame/BottomBar/OrbitButton", "CustomButton");
  hint = b.Require<UIText>("Frame/Hint", "UIText");
  dragArea = b.Require<WatchDragArea>("DragArea", "WatchDragArea");
}

void WatchView::Init(std::weak_ptr<WatchScene> scene) {
  scene_ = std::move(scene);
  auto self = scene_;
  auto on = [self](CustomButton* button, std::function<void(WatchScene&)> action, float interval) {
    if (button == nullptr) return;
    button->onClickAction.emplace(
        [self, action = std::move(action)] {
          if (auto s = self.lock()) action(*s);
        },
        ButtonSE::OK, interval);
  };
  on(
      backButton, [](WatchScene& s) { s.Back(); }, 1.0f);
  if (backButton != nullptr) backButton->SetSE(ButtonSE::Cancel);
  on(
      raceButton, [](WatchScene& s) { s.RaceGhost(); }, 1.0f);
  on(
      playButton,
      [](WatchScene& s) {
        s.playback.TogglePause();
        s.Show();
      },
      PRESS_INTERVAL);
  for (int i = 0; i < 3; ++i)
    on(
        speedButtons[i],
        [i](WatchScene& s) {
          s.playback.SetSpeed(WatchPlayback::SPEEDS[i]);
          s.Show();
        },
        PRESS_INTERVAL);
  on(
      chaseButton, [](WatchScene& s) { s.SetCameraMode(WatchScene::CameraMode::Chase); }, PRESS_INTERVAL);
  on(
      orbitButton, [](WatchScene& s) { s.SetCameraMode(WatchScene::CameraMode::Orbit); }, PRESS_INTERVAL);
  if (scrubber != nullptr) {
    scrubber->keyStep = 1.0f;
    scrubber->onValueChanged.AddListener([self](float t) {
      if (auto s = self.lock()) s->Seek(t);
    });
  }
  if (dragArea != nullptr) {
    dragArea->onOrbit = [self](float yaw, float pitch) {
      if (auto s = self.lock()) s->Orbit(yaw, pitch);
    };
    dragArea->onZoom = [self](float factor) {
      if (auto s = self.lock()) s->Zoom(factor);
    };
  }
  if (auto s = scene_.lock()) {
    const WatchedRun& run = s->run();
    if (title != nullptr)
      title->SetPlainText(fmt::format(fmt::runtime(Localize("watch_title")), run.userName));
    const std::string course = s->raceData.courseData != nullptr
                                   ? Localize(s->raceData.courseData->courseName)
                                   : s->raceData.trackSceneName;
    if (subtitle != nullptr)
      subtitle->SetPlainText(fmt::format(fmt::runtime(Localize("watch_info_0001")), course, run.record));
    Refresh(*s);
  }
}

void WatchView::Paint(CustomButton* button, bool chosen) {
  if (button == nullptr) return;
  if (auto* image = button->gameObject()->GetComponent<engine::Image>())
    image->color = chosen ? CHOSEN_COLOR : OTHER_COLOR;
}

void WatchView::Refresh(const WatchScene& scene) {
  const WatchPlayback& clock = scene.playback;
  if (scrubber != nullptr) {
    scrubber->maxValue = clock.duration();
    scrubber->SetValueWithoutNotify(clock.time());
  }
  if (timeText != nullptr)
    timeText->setText(Utility::GetTimeString(clock.time()) + " / " +
                      Utility::GetTimeString(clock.duration()));
  if (playButtonText != nullptr)
    playButtonText->setText(Localize(clock.paused() ? "watch_play_button" : "watch_pause_button"));
  for (int i = 0; i < 3; ++i) Paint(speedButtons[i], clock.speed() == WatchPlayback::SPEEDS[i]);
  Paint(chaseButton, scene.cameraMode == WatchScene::CameraMode::Chase);
  Paint(orbitButton, scene.cameraMode == WatchScene::CameraMode::Orbit);
}

void WatchView::Update() {
  auto s = scene_.lock();
  if (s == nullptr || !s->ready) return;
  ReadKeys(*s);
}

void WatchView::ReadKeys(WatchScene& scene) {
  using engine::Input;
  using engine::KeyCode;
  WatchPlayback& clock = scene.playback;
  bool changed = false;
  if (Input::GetKeyDown(KeyCode::Space)) {
    clock.TogglePause();
    changed = true;
  }
  const KeyCode speedKeys[3] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 3; ++i)
    if (Input::GetKeyDown(speedKeys[i])) {
      clock.SetSpeed(WatchPlayback::SPEEDS[i]);
      changed = true;
    }
  if (Input::GetKeyDown(KeyCode::J)) {
    clock.Seek(clock.time() - SEEK_STEP);
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::L)) {
    clock.Seek(clock.time() + SEEK_STEP);
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::Home)) {
    clock.Seek(0.0f);
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::End)) {
    clock.Seek(clock.duration());
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::C))
    scene.SetCameraMode(scene.cameraMode == WatchScene::CameraMode::Chase ? WatchScene::CameraMode::Orbit
                                                                          : WatchScene::CameraMode::Chase);
  // Held keys turn and zoom the free camera smoothly, whatever the playback speed or pause.
  const float dt = engine::Time::unscaledDeltaTime();
  const float turn = KEY_TURN_RATE * dt;
  const float yaw = (Input::GetKey(KeyCode::D) ? turn : 0.0f) - (Input::GetKey(KeyCode::A) ? turn : 0.0f);
  const float pitch = (Input::GetKey(KeyCode::W) ? turn : 0.0f) - (Input::GetKey(KeyCode::S) ? turn : 0.0f);
  if (yaw != 0.0f || pitch != 0.0f) scene.Orbit(yaw, pitch);
  const int zoom = (Input::GetKey(KeyCode::E) ? 1 : 0) - (Input::GetKey(KeyCode::Q) ? 1 : 0);
  if (zoom != 0) scene.Zoom(std::pow(KEY_ZOOM_RATE, static_cast<float>(zoom) * dt));
  if (changed) scene.Show();
}

}  // namespace game
