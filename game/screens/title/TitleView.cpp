#include "game/screens/title/TitleView.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewSortOrder.h"
#include "game/screens/title/TitleScreens.h"

namespace game {

void TitleView::Bind(engine::LayoutBinder& b) {
  tapToStartButton = b.Require<CustomButton>("TapToStart", "CustomButton");
  artwork = b.Require<engine::Image>("Artwork", "Image");
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (canvasGroup == nullptr) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
}

void TitleView::Awake() {
  SetSortOrder(UIViewSortOrder::TITLE_LAYER);
}

void TitleView::Init() {
  artwork->sprite = engine::Resources::Load<engine::Sprite>(TitlePicturePaths::ARTWORK);
  tapToStartButton->onClickAction.emplace([this] { GoHome(); }, ButtonSE::OK, 1.0f);
  tapToStartButton->interactable = false;
}

void TitleView::EnableTapToStart() {
  tapToStartButton->interactable = true;
}

void TitleView::GoHome() {
  std::shared_ptr<BaseScene> home = SceneFactory::Create(SceneType::Home);
  if (!home) {
    std::fprintf(stderr, "mowrace: there is no home scene in this build; staying on the title\n");
    return;
  }
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(std::move(home), false);
}

}  // namespace game
