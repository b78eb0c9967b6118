#include "game/screens/result/NewBestCelebration.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "game/core/GameIcons.h"
#include "game/core/sound/SoundManager.h"
#include "game/screens/result/NewBestFanfare.h"

namespace game {

namespace {

constexpr float kGravity = 1900.0f;  // canvas units per second²
constexpr float kDrag = 1.1f;        // per second
constexpr float kFade = 0.45f;       // a piece's last seconds, in which it fades
constexpr float kRingTime = 0.5f;
constexpr glm::vec4 kColours[] = {{1.0f, 0.84f, 0.29f, 1.0f},  {0.94f, 0.54f, 0.11f, 1.0f},
                                  {0.36f, 0.73f, 0.27f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                                  {1.0f, 0.44f, 0.66f, 1.0f},  {0.31f, 0.76f, 0.97f, 1.0f}};

engine::Sequence After(float delay, engine::Sequence then) {
  co_await engine::Wait(delay);
  co_await then;
}

}  // namespace

NewBestCelebration* NewBestCelebration::Play(engine::GameObject& view, engine::RectTransform* time,
                                             engine::RectTransform* badge) {
  engine::GameObject* object = engine::GameObject::Create("NewBestCelebration", &view);
  object->AddComponent<engine::RectTransform>()->Stretch();
  auto* celebration = object->AddComponent<NewBestCelebration>();
  celebration->time_ = time;
  celebration->badge_ = badge;
  celebration->Build();
  // The time and the badge wait, shrunk away, for the burst to bring them in.
  if (time != nullptr) {
    time->setScale({0.0f, 0.0f});
    celebration->StartSequence(
        After(DELAY, engine::Tween::Scale(time, {1.0f, 1.0f}, GROW_TIME, engine::Ease::OutElastic)));
  }
  if (badge != nullptr) {
    badge->setScale({0.0f, 0.0f});
    celebration->StartSequence(
        After(DELAY + 0.2f, engine::Tween::Scale(badge, {1.0f, 1.0f}, 0.45f, engine::Ease::OutBack)));
  }
  return celebration;
}

void NewBestCelebration::Build() {
  engine::GameObject* ring = engine::GameObject::Create("Ring", gameObject());
  ring_ = ring->AddComponent<engine::RectTransform>();
  ring_->SetAnchors({0, 0}, {0, 0});
  ring_->sizeDelta = {360, 360};
  ringImage_ = ring->AddComponent<engine::Image>();
  ringImage_->sprite = engine::Shapes::Ring(0.18f);
  ringImage_->color = {1.0f, 0.88f, 0.42f, 0.0f};
  ringImage_->raycastTarget = false;
  ring->SetActive(false);

  // A fixed seed: the same burst every time, so pictures of it can be compared.
  std::mt19937 random(0x5eed);
  auto uniform = [&random](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  const engine::SpritePtr circle = engine::Shapes::Circle();
  const engine::SpritePtr star = GameIcons::Get("star");
  for (int i = 0; i < PIECES; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Piece", gameObject());
    Piece piece;
    piece.rect = object->AddComponent<engine::RectTransform>();
    piece.rect->SetAnchors({0, 0}, {0, 0});
    piece.image = object->AddComponent<engine::Image>();
    piece.image->raycastTarget = false;
    piece.image->color = kColours[static_cast<size_t>(i) % std::size(kColours)];
    switch (i % 4) {
      case 0:
        piece.size = {uniform(26, 34), uniform(36, 44)};
        piece.image->sprite = star;
        piece.size.x = piece.size.y;
        break;
      case 1:
        piece.size = {uniform(14, 20), uniform(14, 20)};
        piece.image->sprite = circle;
        piece.size.y = piece.size.x;
        break;
      default:
        piece.size = {uniform(12, 18), uniform(24, 34)};
        break;
    }
    // Up and out, most of them steeply; the strongest reach the top of the screen.
    const float angle = uniform(-165.0f, -15.0f) * std::numbers::pi_v<float> / 180.0f;
    const float speed = uniform(650.0f, 1550.0f);
    piece.velocity = speed * glm::vec2(std::cos(angle), std::sin(angle));
    piece.spin = uniform(5.0f, 14.0f);
    piece.phase = uniform(0.0f, 6.28f);
    piece.life = uniform(LIFETIME * 0.6f, LIFETIME);
    object->SetActive(false);
    pieces_.push_back(piece);
  }
}

void NewBestCelebration::Burst() {
  burst_ = true;
  // From the middle of the time's box as it stands on the screen now (the time itself is still shrunk
  // away), in this layer's own units.
  auto* own = gameObject()->GetComponent<engine::RectTransform>();
  glm::vec2 origin = own->size() * glm::vec2(0.3f, 0.35f);
  const engine::RectTransform* time = time_.get();
  const engine::Transform* box = time != nullptr ? time->transform().parent() : nullptr;
  const auto* boxRect = box != nullptr ? box->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (boxRect != nullptr && own->pixelScale() > 0.0f) {
    const engine::PixelRect& b = boxRect->screenRect();
    const engine::PixelRect& me = own->screenRect();
    origin = glm::vec2(b.x + b.w * 0.5f - me.x, b.y + b.h * 0.3f - me.y) / own->pixelScale();
  }
  ring_->anchoredPosition = origin;
  ring_->gameObject()->SetActive(true);
  for (Piece& piece : pieces_) {
    piece.position = origin;
    piece.rect->gameObject()->SetActive(true);
  }
  PlaySound();
}

void NewBestCelebration::PlaySound() {
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr || sound->SE().isMute || sound->SE().volumeScale <= 0.0f) return;
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->setClip(NewBestFanfare::Clip());
  source->setVolume(sound->SE().volumeScale);
  source->Play();
  soundStarted_ = true;
}

int NewBestCelebration::piecesFlying() const {
  return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) {
    return p.life > 0.0f && p.rect->gameObject()->activeSelf();
  }));
}

void NewBestCelebration::Update() {
  const float dt = engine::Time::deltaTime();
  age_ += dt;
  if (!burst_) {
    if (age_ >= DELAY) Burst();
    return;
  }
  const float since = age_ - DELAY;
  if (ring_->gameObject()->activeSelf()) {
    const float k = std::clamp(since / kRingTime, 0.0f, 1.0f);
    ring_->setScale(glm::vec2(0.3f + 1.9f * std::sqrt(k)));
    ringImage_->color.w = 0.9f * (1.0f - k);
    if (k >= 1.0f) ring_->gameObject()->SetActive(false);
  }
  const float damping = std::exp(-kDrag * dt);
  for (Piece& piece : pieces_) {
    if (piece.life <= 0.0f) continue;
    piece.life -= dt;
    if (piece.life <= 0.0f) {
      piece.rect->gameObject()->SetActive(false);
      continue;
    }
    piece.velocity.y += kGravity * dt;
    piece.velocity *= damping;
    piece.position += piece.velocity * dt;
    piece.phase += piece.spin * dt;
    piece.rect->anchoredPosition = piece.position;
    // A flat piece turning over shows its edge now and then.
    piece.rect->sizeDelta = {piece.size.x * std::max(0.15f, std::fabs(std::cos(piece.phase))), piece.size.y};
    piece.image->color.w = std::clamp(piece.life / kFade, 0.0f, 1.0f);
  }
  if (since >= LIFETIME && piecesFlying() == 0) engine::Destroy(gameObject());
}

}  // namespace game
