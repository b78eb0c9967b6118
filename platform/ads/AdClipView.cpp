#include "platform/ads/AdClipView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"

namespace platform {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.02f, 1.0f};
constexpr glm::vec4 kSky{0.55f, 0.82f, 0.95f, 1.0f};
constexpr glm::vec4 kTallGrass{0.27f, 0.56f, 0.20f, 1.0f};
constexpr glm::vec4 kCutGrass{0.56f, 0.80f, 0.36f, 1.0f};
constexpr glm::vec4 kMowerRed{0.86f, 0.20f, 0.16f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDimmer{0.0f, 0.0f, 0.0f, 0.55f};

engine::GameObject* Child(engine::GameObject* parent, const char* name, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

engine::Image* Fill(engine::GameObject* o, glm::vec4 color, engine::SpritePtr sprite = nullptr,
                    bool raycast = false) {
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  if (sprite) {
    image->sprite = std::move(sprite);
    image->type = engine::Image::Type::Sliced;
  }
  image->raycastTarget = raycast;
  return image;
}

engine::Text* Label(engine::GameObject* o, std::string text, float size) {
  auto* label = o->AddComponent<engine::Text>();
  label->setText(std::move(text));
  label->fontSize = size;
  label->bold = true;
  label->richText = false;
  label->alignment = engine::Text::Anchor::MiddleCenter;
  label->color = kWhite;
  label->outline = true;
  label->outlineColor = {0.05f, 0.15f, 0.05f, 0.9f};
  return label;
}

}  // namespace

AdClipView* AdClipView::Create(engine::GameObject* parent, int sortOrder, float seconds, bool clickable,
                               Callbacks callbacks) {
  engine::GameObject* root = engine::GameObject::Create("AdClip", parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortOrder;
  // Opaque and a raycast target: nothing under the clip can be touched while it plays.
  Fill(root, kBackdrop, nullptr, /*raycast=*/true);
  auto* view = root->AddComponent<AdClipView>();
  // The lower limit keeps the division by seconds_ in Animate away from zero when a clip of no
  // length is asked for.
  view->seconds_ = std::max(seconds, 0.1f);
  view->callbacks_ = std::move(callbacks);
  view->Build(clickable);
  // Poses the first frame, since Build leaves the stripes without width and the countdown without
  // a number.
  view->Animate();
  return view;
}

void AdClipView::Build(bool clickable) {
  engine::GameObject* root = gameObject();
  engine::GameObject* screen = Child(root, "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Fill(screen, kSky, nullptr, /*raycast=*/clickable);
  if (clickable) {
    clipButton_ = screen->AddComponent<engine::Button>();
    clipButton_->pressedScale = 1.0f;
    // Only a touch opens the advertiser's page: Enter must never send the player out of the game.
    clipButton_->navigable = false;
    clipButton_->onClick.AddListener([this] {
      if (callbacks_.clicked) callbacks_.clicked();
    });
  }

  engine::GameObject* lawn = Child(screen, "Lawn", {0, 0.42f}, {1, 1}, {0, 0}, {0, 0});
  Fill(lawn, kTallGrass);
  for (int row = 0; row < kRows; ++row) {
    const float top = static_cast<float>(row) / kRows;
    const float bottom = static_cast<float>(row + 1) / kRows;
    engine::GameObject* cut = Child(lawn, "Cut", {0, top}, {0, bottom}, {0, 0}, {0, -14});
    cut->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    Fill(cut, kCutGrass);
    cut_[row] = cut->GetComponent<engine::RectTransform>();
  }
  engine::GameObject* mower = Child(lawn, "Mower", {0, 0}, {0, 0}, {0, 0}, {170, 110});
  Fill(mower, kMowerRed, engine::Shapes::RoundedRect(28));
  engine::GameObject* seat = Child(mower, "Seat", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -6}, {70, 60});
  Fill(seat, {0.15f, 0.15f, 0.15f, 1}, engine::Shapes::RoundedRect(20));
  for (float x : {0.18f, 0.82f}) {
    engine::GameObject* wheel = Child(mower, "Wheel", {x, 1.0f}, {x, 1.0f}, {0, 0}, {48, 48});
    Fill(wheel, {0.1f, 0.1f, 0.1f, 1}, engine::Shapes::Circle());
  }
  mower_ = mower->GetComponent<engine::RectTransform>();

  engine::GameObject* title = Child(screen, "Title", {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {1400, 200});
  title_ = Label(title, "mowrace", 150);

  countdown_ = Child(root, "Countdown", {0, 0}, {0, 0}, {110, 110}, {130, 130});
  Fill(countdown_, kDimmer, engine::Shapes::Circle());
  engine::GameObject* ring = Child(countdown_, "Ring", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  countdownRing_ = Fill(ring, kWhite, engine::Shapes::Ring(0.12f));
  countdownRing_->type = engine::Image::Type::Simple;
  engine::GameObject* number = Child(countdown_, "Number", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  countdownText_ = Label(number, "", 64);

  engine::GameObject* close = Child(root, "CloseButton", {1, 0}, {1, 0}, {-110, 110}, {130, 130});
  Fill(close, kDimmer, engine::Shapes::Circle(), /*raycast=*/true);
  closeButton_ = close->AddComponent<engine::Button>();
  closeButton_->targetGraphic = close->GetComponent<engine::Image>();
  // The keys start on skip/close, and Esc presses it.
  closeButton_->firstFocus = true;
  closeButton_->cancel = true;
  closeButton_->onClick.AddListener([this] { OnClose(); });
  engine::GameObject* closeText = Child(close, "Label", {0, 0}, {1, 1}, {0, -4}, {0, 0});
  closeLabel_ = Label(closeText, kSkipLabel, 84);
}

// Rounds up, so a 5 second clip starts at 5 and shows 1 during its last second. The small
// allowance absorbs rounding in the summed frame times: at 1.99995 s the remaining 3.00005 shows
// as 3, not 4. Zero is kept for the rewarded state, so the count never reads 0 too early.
int AdClipView::secondsLeft() const {
  if (rewarded_) return 0;
  return std::max(1, static_cast<int>(std::ceil(seconds_ - elapsed_ - 1e-4f)));
}

void AdClipView::Update() {
  if (closing_) return;
  // Unscaled time keeps the clip independent of the game's time scale. The cap makes elapsed_ land
  // exactly on seconds_, so the test below is met and the picture then rests on its last frame.
  elapsed_ = std::min(seconds_, elapsed_ + engine::Time::unscaledDeltaTime());
  if (!rewarded_ && elapsed_ >= seconds_) {
    // Set before the callback is called, so the reward is given once and code inside the callback
    // already sees no seconds left.
    rewarded_ = true;
    closeLabel_->setText(kCloseLabel);
    if (callbacks_.rewarded) callbacks_.rewarded();
  }
  Animate();
}

void AdClipView::Animate() {
  // The mower crosses the lawn once per row, turning at each end, and leaves a light stripe behind.
  const float progress = std::clamp(elapsed_ / seconds_, 0.0f, 1.0f) * kRows;
  // The whole part of progress is the row and the fraction is the way along it. With 4 rows and
  // half the time gone, progress is 2.0: rows 0 and 1 are cut and row 2 is about to begin. At the
  // very end progress equals kRows, so the row is held at the last one and along becomes 1.
  const int row = std::min(kRows - 1, static_cast<int>(progress));
  const float along = std::min(1.0f, progress - static_cast<float>(row));
  for (int r = 0; r < kRows; ++r) {
    const float done = r < row ? 1.0f : (r == row ? along : 0.0f);
    const bool leftToRight = r % 2 == 0;
    // Even rows grow from the left edge and odd rows from the right. An odd row that is 0.25 done
    // covers 0.75 to 1.0.
    cut_[r]->anchorMin.x = leftToRight ? 0.0f : 1.0f - done;
    cut_[r]->anchorMax.x = leftToRight ? done : 1.0f;
  }
  const bool leftToRight = row % 2 == 0;
  const float x = leftToRight ? along : 1.0f - along;
  mower_->anchorMin = mower_->anchorMax = {x, (static_cast<float>(row) + 0.5f) / kRows};
  // Shifts the mower 20 units back against its direction of travel and shakes it by up to 3 units.
  mower_->anchoredPosition = {leftToRight ? -20.0f : 20.0f, std::sin(elapsed_ * 18.0f) * 3.0f};
  title_->color.w = std::clamp(elapsed_ / 0.6f, 0.0f, 1.0f);

  countdown_->SetActive(!rewarded_);
  // The ring's opacity falls from 1 to 0.35 within each second and then jumps back: at 2.25 s it
  // is 0.35 + 0.65 * 0.75, about 0.84.
  if (!rewarded_) {
    countdownText_->setText(std::to_string(secondsLeft()));
    // The ring empties as the reward comes closer.
    countdownRing_->color.w = 0.35f + 0.65f * (1.0f - std::fmod(elapsed_, 1.0f));
  }
}

void AdClipView::OnClose() {
  // A second tap is ignored, so closed is reported once. Update checks the same flag, so no reward
  // can follow after closing.
  if (closing_) return;
  closing_ = true;
  engine::Destroy(gameObject());
  if (callbacks_.closed) callbacks_.closed(rewarded_);
}

}  // namespace platform
