#include "game/race/CourseMap.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/NarrowRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "game/course/BoxZone.h"
#include "game/course/Stage.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/online/VSRaceManager.h"
#include "game/race/CourseMapPicture.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceView.h"

namespace game {

namespace {

constexpr const char* kDotNames[] = {"Player", "Ghost", "Opponent"};

template <typename T>
T* ComponentAt(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
}

const engine::GameObject* ObjectOf(const engine::Component* component) {
  return component != nullptr ? component->gameObject() : nullptr;
}

}  // namespace

void CourseMap::Init(Main* race) {
  race_ = race;
  painted_ = false;
  enabled_ = GamePlayerPrefs::GetCourseMap();
  const RaceView* view = race != nullptr ? race->raceView.get() : nullptr;
  engine::Transform* map = view != nullptr ? view->gameObject()->transform().Find("Map") : nullptr;
  if (map == nullptr) return;
  map_ = map->gameObject();
  panel_ = ComponentAt<engine::RectTransform>(*map, "Panel");
  if (engine::RectTransform* panel = panel_.get()) panel->layoutHook = this;
  course_ = ComponentAt<engine::Image>(*map, "Panel/Course");
  for (std::size_t i = 0; i < dots_.size(); ++i)
    dots_[i] = ComponentAt<engine::RectTransform>(*map, std::string("Panel/Course/") + kDotNames[i]);
  map_->SetActive(false);
}

bool CourseMap::shown() const {
  const engine::GameObject* map = map_.get();
  return map != nullptr && map->activeInHierarchy();
}

bool CourseMap::DotShown(Dot dot) const {
  const engine::RectTransform* rect = dots_[static_cast<std::size_t>(dot)];
  return shown() && rect != nullptr && rect->gameObject()->activeSelf();
}

glm::vec2 CourseMap::DotPlace(Dot dot) const {
  const engine::RectTransform* rect = dots_[static_cast<std::size_t>(dot)];
  return map_.get() != nullptr && rect != nullptr ? rect->anchorMin : glm::vec2(0.0f);
}

void CourseMap::LateUpdate() {
  Main* race = race_.get();
  if (!enabled_ || race == nullptr || map_.get() == nullptr) return;
  // The grid is complete once the race has set up; until then the loading screen stands anyway.
  if (!painted_) {
    if (!race->setupFinished()) return;
    Paint();
    if (!painted_) return;
  }
  Follow(Dot::Player, ObjectOf(race->mower.get()));
  const ReplayMower* ghost = race->replayMower.get();
  Follow(Dot::Ghost,
         ghost != nullptr && ghost->gameObject()->activeInHierarchy() ? ghost->gameObject() : nullptr);
  // Only an online race fills the list; the copies of an earlier one are gone with its course.
  const engine::GameObject* opponent = nullptr;
  if (const VSRaceManager* vs = VSRaceManager::Instance())
    for (const engine::Ref<LawnMower>& other : vs->otherMowerList)
      if (const LawnMower* mower = other.get(); mower != nullptr && opponent == nullptr)
        opponent = mower->gameObject();
  Follow(Dot::Opponent, opponent);
}

void CourseMap::Paint() {
  Main* race = race_.get();
  const Stage* stage = race != nullptr ? race->stage.get() : nullptr;
  if (stage == nullptr || stage->width <= 0 || stage->height <= 0 || course_ == nullptr) return;
  width_ = stage->width;
  height_ = stage->height;
  std::optional<CourseMapPicture::Goal> goal;
  if (const Point* point = race->point.get())
    if (const BoxZone* box = point->goal.get(); box != nullptr && race->gameType != Main::GameType::CutAll) {
      const glm::vec3 lo = box->Min(), hi = box->Max();
      goal = CourseMapPicture::Goal{lo.x, lo.z, hi.x, hi.z};
    }
  engine::PixelImage picture = CourseMapPicture::Paint(CourseMapPicture::Read(*stage, width_, height_), goal);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture =
      std::make_shared<engine::UITexture>(picture.width, picture.height, std::move(picture.pixels));
  course_->sprite = std::move(sprite);
  painted_ = true;
  map_.get()->SetActive(true);
}

glm::vec2 CourseMap::PanelSize(bool narrow) const {
  // The picture keeps the grid's proportions inside the room the corner has.
  const glm::vec2 room = narrow ? NARROW_MAX_SIZE : MAX_SIZE;
  const float scale = std::min(room.x / static_cast<float>(width_), room.y / static_cast<float>(height_));
  return glm::vec2(static_cast<float>(width_), static_cast<float>(height_)) * scale +
         glm::vec2(2.0f * PADDING);
}

float CourseMap::AdjustLayout(engine::RectTransform& rect, const engine::PixelRect&, float) {
  if (painted_ && width_ > 0 && height_ > 0) {
    const engine::UIRoot* ui = engine::UIRoot::Find();
    rect.SetSize(PanelSize(ui != nullptr && engine::NarrowRect::IsNarrowScreen(ui->screenSize())));
  }
  return 1.0f;
}

void CourseMap::OnDestroy() {
  if (engine::RectTransform* panel = panel_.get(); panel != nullptr && panel->layoutHook == this)
    panel->layoutHook = nullptr;
}

void CourseMap::Follow(Dot dot, const engine::GameObject* target) {
  engine::RectTransform* rect = dots_[static_cast<std::size_t>(dot)];
  if (rect == nullptr) return;
  const bool show = target != nullptr;
  if (rect->gameObject()->activeSelf() != show) rect->gameObject()->SetActive(show);
  if (!show) return;
  const glm::vec2 place = CourseMapPicture::Place(target->transform().position(), width_, height_);
  rect->SetAnchors(place, place);
}

}  // namespace game
