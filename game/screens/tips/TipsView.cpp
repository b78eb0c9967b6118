#include "game/screens/tips/TipsView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/screens/tips/TipsKeys.h"

namespace game {

void TipsView::Bind(engine::LayoutBinder& b) {
  tipsTitleName = b.Require<UIText>("Panel/Header/Title", "UIText");
  tipsDescription = b.Require<UIText>("Panel/Body/Description", "UIText");
  tipsImage = b.Require<engine::Image>("Panel/Body/Picture", "Image");
  tipsImageFull = b.Require<engine::Image>("Panel/Body/FullPicture", "Image");
  pageText = b.Require<UIText>("Panel/Footer/Page", "UIText");
  prevButton = b.Require<CustomButton>("Panel/Footer/PrevButton", "CustomButton");
  prevButtonText = b.Require<UIText>("Panel/Footer/PrevButton/Label", "UIText");
  nextButton = b.Require<CustomButton>("Panel/Footer/NextButton", "CustomButton");
  nextButtonText = b.Require<UIText>("Panel/Footer/NextButton/Label", "UIText");
  if (auto* t = gameObject()->transform().Find("Panel/Body/PictureFrame")) sideFrame_ = t->gameObject();
  if (auto* t = gameObject()->transform().Find("Panel/Body/FullCover")) fullCover_ = t->gameObject();
}

void TipsView::Awake() {
  SetSortOrder(UIViewSortOrder::TIPS_LAYER);
}

void TipsView::Init(std::vector<TipsData> pages, std::function<void()> onFinish) {
  prevButtonText->setText(Localize("prev_page_button"));
  onFinish_ = std::move(onFinish);
  // Paging steps like the tuning's plus and minus: a press that comes a moment after the last one still
  // turns the page (a whole second's lock swallowed a reader's quick presses).
  prevButton->onClickAction.emplace([this] { Prev(); }, ButtonSE::OK, PAGE_INTERVAL);
  nextButton->onClickAction.emplace([this] { Next(); }, ButtonSE::OK, PAGE_INTERVAL);
  currentIndex = 0;
  tipsDataList = std::move(pages);
  ShowInfo(0);
}

void TipsView::ShowInfo(int index) {
  if (tipsDataList.empty()) return;
  SetInfo(index);
  SetPage(index);
  prevButton->interactable = index > 0;
  const bool last = index >= static_cast<int>(tipsDataList.size()) - 1;
  nextButtonText->setText(Localize(last ? "close_button" : "next_button"));
}

void TipsView::SetPage(int index) {
  pageText->setText(fmt::format("{0}/{1}", index + 1, tipsDataList.size()));
}

void TipsView::SetInfo(int index) {
  const TipsData& page = tipsDataList[static_cast<std::size_t>(index)];
  tipsTitleName->setText(Localize(page.titleTextId));
  engine::SpritePtr picture = engine::Resources::Load<engine::Sprite>(page.imagePath);
  if (sideFrame_ != nullptr) sideFrame_->SetActive(!page.isImageFull);
  if (fullCover_ != nullptr) fullCover_->SetActive(page.isImageFull);
  if (page.isImageFull) {
    tipsImage->gameObject()->SetActive(false);
    tipsImageFull->gameObject()->SetActive(true);
    tipsImageFull->sprite = std::move(picture);
    // The description keeps its text under the picture, which covers it.
  } else {
    tipsImage->gameObject()->SetActive(true);
    tipsImage->sprite = std::move(picture);
    tipsImageFull->gameObject()->SetActive(false);
    tipsDescription->setText(Localize(page.textId));
  }
  TipsKeys::Show(*gameObject(), page);
}

int TipsView::GetIndex(int idx) const {
  const int count = static_cast<int>(tipsDataList.size());
  if (count == 0) return 0;
  if (idx < 0) return count - 1;
  return idx % count;
}

void TipsView::OnDestroy() {
  std::function<void()> finish = std::move(onFinish_);
  onFinish_ = nullptr;
  if (finish) finish();
}

void TipsView::Next() {
  if (tipsDataList.empty() || currentIndex >= static_cast<int>(tipsDataList.size()) - 1) {
    // Taken first: removing the view destroys this object.
    std::function<void()> finish = std::move(onFinish_);
    onFinish_ = nullptr;
    UIViewManager::Instance().RemoveView(this);
    if (finish) finish();
    return;
  }
  currentIndex = GetIndex(currentIndex + 1);
  ShowInfo(currentIndex);
}

void TipsView::Prev() {
  currentIndex = GetIndex(currentIndex - 1);
  ShowInfo(currentIndex);
}

}  // namespace game
