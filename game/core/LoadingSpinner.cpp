#include "game/core/LoadingSpinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LoadingSpinner::Bind(engine::LayoutBinder& b) {
  fadeBg = b.Optional<engine::Image>("Spinner/Bg");
  canvasGroup = b.RequireIn<engine::CanvasGroup>(gameObject(), "", "CanvasGroup");
  for (int i = 0; i < 8; ++i)
    images[static_cast<size_t>(i)] =
        b.RequireIn<engine::Image>(gameObject(), "Marks/Mark" + std::to_string(i), "Image");
}

void LoadingSpinner::Awake() {
  imageList.assign(images.begin(), images.end());
}

void LoadingSpinner::SetMark(int index, glm::vec4 color, float scale) {
  engine::Image* mark = imageList[static_cast<size_t>(index)];
  mark->color = color;
  mark->transform().setLocalScale({scale, scale, 1});
}

void LoadingSpinner::Play() {
  if (!isIdle()) return;
  canvasGroup->alpha = 0;
  // Raycasts are blocked only until the fade in has ended.
  canvasGroup->blocksRaycasts = true;
  isPlay = true;
  animation_ = StartSequence(Animate());
}

engine::Sequence LoadingSpinner::Animate() {
  for (int i = 0; i < static_cast<int>(imageList.size()); ++i) SetMark(i, inactiveColor, 1);
  isPlay = true;
  constexpr float kFade = 0.2f;
  for (float t = kFade; t > 0; t -= engine::Time::deltaTime()) {
    canvasGroup->alpha = 1 - t / kFade;
    co_await engine::NextFrame();
  }
  // The loop's last step may leave alpha short of 1, such as 0.95 with t at 0.01.
  canvasGroup->alpha = 1;
  canvasGroup->blocksRaycasts = false;
  currentIndex = 0;
  int cnt = static_cast<int>(imageList.size());
  // Tested once per mark, so clearing isPlay lets the current mark finish its 0.1 s before the
  // fade out.
  while (isPlay) {
    // Adding cnt keeps the result from going negative: with 8 marks, index 0 is trailed by 7.
    int trailing = (cnt + currentIndex - 1) % cnt;
    for (float p = 0.1f; p > 0; p -= engine::Time::deltaTime()) {
      SetMark(trailing, midColor, 1.15f);
      SetMark(currentIndex, activeColor, 1.3f);
      co_await engine::NextFrame();
    }
    SetMark(trailing, inactiveColor, 1);
    SetMark(currentIndex, inactiveColor, 1);
    currentIndex = (currentIndex + 1) % cnt;
  }
  for (float t = kFade; t > 0; t -= engine::Time::deltaTime()) {
    canvasGroup->alpha = t / kFade;
    co_await engine::NextFrame();
  }
  if (engine::IsAlive(canvasGroup)) canvasGroup->alpha = 0;
  canvasGroup->blocksRaycasts = false;
  isPlay = false;
}

}  // namespace game
