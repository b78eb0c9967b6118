#pragma once

#include <functional>
#include <vector>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "game/data/TipsData.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// Pages through a group of illustrated tips: a title, a picture beside its text, or one picture over
// the whole page. Forward on the last page closes the view and reports to the opener once.
class TipsView : public UIView, public ITipsScreen {
 public:
  // Seconds after a page turn during which another press of the same button is taken as a bounce.
  static constexpr float PAGE_INTERVAL = 0.3f;
  UIText* tipsTitleName = nullptr;
  UIText* tipsDescription = nullptr;
  UIText* pageText = nullptr;
  UIText* nextButtonText = nullptr;
  UIText* prevButtonText = nullptr;
  engine::Image* tipsImage = nullptr;
  engine::Image* tipsImageFull = nullptr;
  CustomButton* prevButton = nullptr;
  CustomButton* nextButton = nullptr;

  int currentIndex = 0;
  std::vector<TipsData> tipsDataList;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::vector<TipsData> pages, std::function<void()> onFinish) override;
  void Next();
  void Prev();

 protected:
  void Awake() override;
  // Taken away before its last page (a scene change clears the screens): the opener still hears it is
  // over, so the event that opened the tips ends and the events after it can run.
  void OnDestroy() override;

 private:
  void ShowInfo(int index);
  void SetInfo(int index);
  void SetPage(int index);
  // Negative: the last page; otherwise `idx` modulo the page count.
  int GetIndex(int idx) const;

  std::function<void()> onFinish_;
  // The frame round the side picture, and the plain page under a full picture, when the layout has them.
  engine::GameObject* sideFrame_ = nullptr;
  engine::GameObject* fullCover_ = nullptr;
};

}  // namespace game
