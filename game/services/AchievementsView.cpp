#include "game/services/AchievementsView.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shapes.h"
#include "game/core/CustomButton.h"
#include "game/core/GameIcons.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/MasterMissionCollection.h"
#include "game/services/ServiceTexts.h"

namespace game {
namespace {

constexpr float kRowHeight = 150.0f;
constexpr glm::vec4 kCream{1.0f, 0.973f, 0.906f, 1.0f};
constexpr glm::vec4 kGreen{0.365f, 0.733f, 0.275f, 1.0f};
constexpr glm::vec4 kInk{0.16f, 0.22f, 0.13f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.76f, 0.18f, 1.0f};
constexpr glm::vec4 kLocked{0.80f, 0.79f, 0.74f, 1.0f};

engine::GameObject* Node(const char* name, engine::GameObject* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

// Images ignore touches unless asked, so decorations don't block the button or the scrolling
// beneath them.
engine::Image* Paint(engine::GameObject* o, glm::vec4 color, engine::SpritePtr sprite, bool raycast = false) {
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  image->type = engine::Image::Type::Sliced;
  image->raycastTarget = raycast;
  return image;
}

UIText* Label(engine::GameObject* o, float size, glm::vec4 color, engine::Text::Anchor alignment) {
  auto* text = o->AddComponent<UIText>();
  text->fontSize = size;
  text->bold = true;
  text->color = color;
  text->alignment = alignment;
  text->richText = false;
  return text;
}

// Minutes and seconds with the localised unit words: 77 → "1m 17s".
std::string MissionTime(int seconds) {
  if (seconds >= 60) {
    return fmt::format("{}{}{}{}", seconds / 60, Localize("course_minutes"), seconds % 60,
                       Localize("course_seconds"));
  }
  return fmt::format("{}{}", seconds, Localize("course_seconds"));
}

}  // namespace

AchievementsView* AchievementsView::Current() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  // A closed view can still be found until the engine removes it. Skipping it lets Open build a
  // fresh one instead of filling one that is about to vanish.
  for (AchievementsView* view : engine::FindObjectsOfType<AchievementsView>())
    if (!view->destroyRequested()) return view;
  return nullptr;
}

AchievementsView* AchievementsView::Open(std::function<bool(const std::string&)> isUnlocked) {
  AchievementsView* view = Current();
  if (view == nullptr) {
    engine::GameObject* root = engine::FindGameObject("RootUI");
    // Without a root there is nothing to attach to, so callers must expect null.
    if (root == nullptr) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(VIEW_NAME, root);
    object->AddComponent<engine::RectTransform>()->Stretch();
    object->AddComponent<engine::Canvas>()->sortingOrder = SORT_ORDER;
    view = object->AddComponent<AchievementsView>();
    view->Build();
  }
  // `isUnlocked` is used during this call and not stored, so later unlocks show up only after
  // another Open.
  view->Fill(isUnlocked);
  return view;
}

void AchievementsView::Build() {
  engine::GameObject* root = gameObject();
  // The dimmer takes every touch, so the screen behind waits until this one is closed.
  Paint(Node("Bg", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}), {0.08f, 0.15f, 0.07f, 0.63f}, nullptr, true);

  engine::GameObject* dialog = Node("Dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1560, 940});
  Paint(Node("Shadow", dialog, {0, 0}, {1, 1}, {0, 18}, {90, 90}), {0.04f, 0.10f, 0.03f, 0.44f},
        engine::Shapes::Shadow(48, 30));
  Paint(Node("Panel", dialog, {0, 0}, {1, 1}, {0, 0}, {0, 0}), kCream, engine::Shapes::RoundedRect(48));
  engine::GameObject* header = Node("Header", dialog, {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0});
  Paint(header, kGreen, engine::Shapes::RoundedRect(48));
  Paint(Node("Trophy", header, {0, 0.5f}, {0, 0.5f}, {100, 0}, {96, 96}), {1, 1, 1, 1},
        GameIcons::Get("trophy"));
  titleText = Label(Node("Title", header, {0, 0}, {1, 1}, {0, 0}, {-400, 0}), 64, {1, 1, 1, 1},
                    engine::Text::Anchor::MiddleCenter);
  titleText->outline = true;
  titleText->outlineColor = {0.15f, 0.35f, 0.10f, 1};
  titleText->setText(ServiceText("achievement_title"));
  countText = Label(Node("Count", header, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {260, 100}), 48, {1, 1, 1, 1},
                    engine::Text::Anchor::MiddleRight);

  engine::GameObject* viewport = Node("List", dialog, {0, 0}, {1, 1}, {0, 10}, {-100, -370});
  viewport->AddComponent<engine::RectMask>();
  Paint(viewport, {1, 1, 1, 0.001f}, nullptr, true);  // catches drags between the rows
  content_ = Node("Content", viewport, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0});
  scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->viewport = viewport->GetComponent<engine::RectTransform>();
  scroll->content = content_->GetComponent<engine::RectTransform>();

  engine::GameObject* close =
      Node("CloseButton", dialog, {0.5f, 1}, {0.5f, 1}, {0, -40}, {420, 130}, {0.5f, 1});
  auto* closeImage = Paint(close, kGreen, engine::Shapes::RoundedRect(65), true);
  closeButton = close->AddComponent<CustomButton>();
  closeButton->targetGraphic = closeImage;
  closeButton->cancel = true;
  engine::Ref<AchievementsView> self(this);
  closeButton->onClickAction = ButtonAction(
      [self] {
        if (self) self->Close();
      },
      ButtonSE::Cancel);
  UIText* closeText = Label(Node("Label", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), 52, {1, 1, 1, 1},
                            engine::Text::Anchor::MiddleCenter);
  closeText->setText(Localize("close_button"));

  // The panel pops in as the other dialogs do.
  auto* dialogRect = dialog->GetComponent<engine::RectTransform>();
  dialogRect->setScale({0.6f, 0.6f});
  StartSequence(engine::Tween::Scale(dialogRect, {1, 1}, 0.45f, engine::Ease::OutElastic));
}

void AchievementsView::Fill(const std::function<bool(const std::string&)>& isUnlocked) {
  const std::vector<engine::Transform*> rows = content_->transform().children();
  for (engine::Transform* child : rows) engine::Destroy(child->gameObject());
  badges_.clear();
  if (!DataManager::HasInstance() || DataManager::Instance().MasterMissionCollection() == nullptr) {
    countText->setText("0 / 0");
    return;
  }
  const DataManager& data = DataManager::Instance();
  float y = 0;
  for (const CourseData& course : data.courseDataTable.courseDataList) {
    std::vector<const MasterMission*> missions =
        data.MasterMissionCollection()->GetByGroupId(course.courseId);
    if (missions.empty()) continue;
    engine::GameObject* row = Node("Row", content_, {0, 0}, {1, 0}, {0, y}, {0, kRowHeight - 16}, {0.5f, 0});
    Paint(row, {1, 1, 1, 0.75f}, engine::Shapes::RoundedRect(30));
    // Nothing to press on a row, but the keys walk the rows so that the list follows them.
    row->AddComponent<engine::Selectable>()->pressedScale = 1.0f;
    UIText* name = Label(Node("Course", row, {0, 0}, {0.5f, 1}, {40, 0}, {-40, 0}, {0, 0}), 46, kInk,
                         engine::Text::Anchor::MiddleLeft);
    name->setText(Localize(course.courseName));
    float x = -60;
    for (auto it = missions.rbegin(); it != missions.rend(); ++it) {
      const MasterMission& mission = **it;
      const bool unlocked = isUnlocked && isUnlocked(mission.achievementAnd);
      badges_.insert(badges_.begin(), Badge{mission.id, mission.achievementAnd, unlocked});
      engine::GameObject* badge = Node("Mission", row, {1, 0.5f}, {1, 0.5f}, {x, 0}, {200, 100}, {1, 0.5f});
      Paint(badge, unlocked ? kGold : kLocked, engine::Shapes::RoundedRect(50));
      if (unlocked) {
        Paint(Node("Check", badge, {0, 0.5f}, {0, 0.5f}, {44, 0}, {56, 56}), {1, 1, 1, 1},
              GameIcons::Get("check"));
      }
      UIText* time = Label(
          Node("Time", badge, {0, 0}, {1, 1}, {unlocked ? 32.0f : 0.0f, 0}, {unlocked ? -72.0f : 0.0f, 0}),
          38, unlocked ? glm::vec4{0.35f, 0.22f, 0.02f, 1} : glm::vec4{0.38f, 0.38f, 0.34f, 1},
          engine::Text::Anchor::MiddleCenter);
      time->setText(MissionTime(mission.time));
      x -= 230;
    }
    y += kRowHeight;
  }
  content_->GetComponent<engine::RectTransform>()->sizeDelta = {0, y};
  countText->setText(fmt::format("{} / {}", unlockedCount(), badges_.size()));
}

int AchievementsView::unlockedCount() const {
  int count = 0;
  for (const Badge& b : badges_) count += b.unlocked ? 1 : 0;
  return count;
}

void AchievementsView::Close() {
  engine::Destroy(gameObject());
}

void AchievementsView::Update() {
  // Views of a scene go with it; this one is not in the view registry, so it watches for the change.
  GameSceneManager* manager = GameSceneManager::Instance();
  // The scene is kept as a weak pointer, so this view doesn't hold an old scene in memory.
  std::shared_ptr<BaseScene> scene = manager != nullptr ? manager->currentScene : nullptr;
  // The flag tells "not looked yet" from "there was no scene". Without it the first Update would
  // compare an empty pointer with the running scene and close the view at once.
  if (!sceneKnown_) {
    scene_ = scene;
    sceneKnown_ = true;
  } else if (scene_.lock() != scene) {
    Close();
  }
}

}  // namespace game
