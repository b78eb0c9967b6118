#include "game/screens/course/CourseScreens.h"

#include <cstdint>
#include <vector>

#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseScene.h"
#include "game/screens/course/CourseSwipe.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/MissionPanel.h"
#include "game/screens/course/SelectView.h"

namespace game {

namespace {
// "flipped:icon:back" is the sprite "icon:back" mirrored left to right: the right arrow is the left one
// turned round.
engine::SpritePtr Flipped(std::string_view name) {
  engine::SpritePtr source = engine::LayoutLoader::SpriteByName(name);
  if (!source || !source->texture || source->texture->format() != engine::UITexture::Format::Rgba)
    return source;
  const engine::UITexture& in = *source->texture;
  const std::vector<std::uint8_t>& from = in.pixels();
  std::vector<std::uint8_t> to(from.size());
  const int w = in.width();
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        to[static_cast<std::size_t>((y * w + x) * 4 + c)] =
            from[static_cast<std::size_t>((y * w + (w - 1 - x)) * 4 + c)];
  auto sprite = std::make_shared<engine::Sprite>(*source);
  sprite->texture = std::make_shared<engine::UITexture>(w, in.height(), std::move(to));
  sprite->border = {source->border.z, source->border.y, source->border.x, source->border.w};
  return sprite;
}
}  // namespace

void RegisterCourseScreens() {
  engine::LayoutLoader::RegisterSprite("flipped", Flipped);
  UIViewManager::RegisterViewClass<CourseView>("CourseView");
  UIViewManager::RegisterViewClass<CourseInfoPanel>("CourseInfoPanel");
  UIViewManager::RegisterViewClass<MissionPanel>("MissionPanel");
  UIViewManager::RegisterViewClass<CourseSwipe>("CourseSwipe");
  UIViewManager::RegisterViewClass<SelectView>("SelectView");
  SceneFactory::Register(SceneType::Course, [] {
    auto scene = std::make_shared<CourseScene>();
    scene->Setup(CourseScene::State::SelectCourse);
    return scene;
  });
}

}  // namespace game
