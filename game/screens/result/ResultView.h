#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "game/data/CourseData.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class CustomButton;
class NewBestCelebration;
class UIText;

// The screen after a finished time attack: the course, this run's and the best time with a badge (and a
// celebration) for a new best, the medal the run earned, the race reward counted up, the offer to double
// it with a video, the missions the run cleared, the store-review request, and only then its buttons
// (close, next course, copy and four shares).
class ResultView : public UIView, public IRaceResultScreen {
 public:
  // Where the result sequence has got to; the buttons come alive at Done.
  enum class Step { NotStarted, Reward, BonusOffer, Video, Missions, Review, Done };

  UIText* courseNameText = nullptr;
  UIText* bestTimeText = nullptr;
  UIText* currentTimeText = nullptr;
  UIText* scoreValue = nullptr;
  UIText* bonusValueText = nullptr;
  UIText* coinValue = nullptr;
  UIText* bestTimeTitleText = nullptr;
  UIText* currentTimeTitleText = nullptr;
  UIText* scoreTitleText = nullptr;
  UIText* difficultyTitleText = nullptr;
  UIText* getCoinTitleText = nullptr;
  UIText* snsDesciptionText = nullptr;
  UIText* snsButtonText = nullptr;
  UIText* closeButtonText = nullptr;
  UIText* nextButtonText = nullptr;
  UIText* copyButtonText = nullptr;
  engine::GameObject* newMark = nullptr;
  UIText* newMarkText = nullptr;
  CustomButton* copyButton = nullptr;
  CustomButton* closeButton = nullptr;
  CustomButton* nextButton = nullptr;
  CustomButton* facebookButton = nullptr;
  CustomButton* instagramButton = nullptr;
  CustomButton* lineButton = nullptr;
  CustomButton* twitterButton = nullptr;

  CourseData courseData;
  std::function<void()> onClose;
  std::string trackName;
  std::string bestRecord;
  std::string userName;
  int getCoin = 0;
  int bonusValue = 2;
  float record = 0.0f;

  void Bind(engine::LayoutBinder& binder) override;

  // `score` is the race's grass count; the screen does not show it.
  void Init(int score, const CourseData& data, std::function<void()> onClose) override;
  void Activate(bool flag);
  void ShowBonus(std::function<void()> onGet, std::function<void()> onCancel);
  void ShowAds(std::function<void()> onFinish, std::function<void()> onSkip);
  // Pays the video's bonus and counts the coins on up; `onFinish` once the counter has arrived.
  void GetBonus(std::function<void()> onFinish);

  void Close();
  void Next();
  void Copy();
  void OpenFacebook();
  void OpenInstagram();
  void OpenLine();
  void OpenTwitter();

  Step step() const { return step_; }
  // The new-best celebration while it plays (null otherwise).
  NewBestCelebration* celebration() const { return celebration_.get(); }
  bool isActive() const { return active_; }

 protected:
  void Awake() override;

 private:
  enum class VideoOutcome { Waiting, Watched, NotWatched };

  engine::Sequence ResultSequence();
  engine::Sequence CountCoins(int from, int to);
  engine::Sequence StampMedal(engine::RectTransform* medal);
  void BindButton(CustomButton* button, void (ResultView::*handler)());
  void SetCoinValue(int value);

  Step step_ = Step::NotStarted;
  bool active_ = false;
  engine::RectTransform* panel_ = nullptr;
  engine::Ref<NewBestCelebration> celebration_;
};

}  // namespace game
