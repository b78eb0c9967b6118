#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/UIView.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

struct MasterEvent;

class CustomButton;
class UIText;
struct CourseData;

// The one menu bar of the game, created at start and kept for the whole run: the player's name plate
// (which opens their profile), the coin counter, the menu button, and per scene either the garage's
// buttons (dressing room, tuning, match room, time attack, event, achievements) or a back button.
// Buttons that lead to a screen or scene nobody has built into this program are left hidden.
class GlobalMenuView : public UIView {
 public:
  // The name plate never gets narrower than this.
  static constexpr float USER_INFO_MIN_WIDTH = 360.0f;
  // Room beside the name: 32 for the margins, 80 for the player icon.
  static constexpr float USER_INFO_PADDING = 32.0f + 80.0f;

  // What the bar asks of the game's services, which sit above the menu: whether the games service has
  // signed the player in, its achievements screen, and where the chosen course is kept. The screens set
  // these once at start; unset, the player counts as signed out and nothing opens.
  struct Links {
    std::function<bool()> signedIn;
    std::function<void()> showAchievements;
    std::function<void(const CourseData*)> chooseCourse;
  };
  static void Connect(Links links);
  static const Links& links();

  // The bar's own icons, white on transparent, as sprites "menu:user", "menu:wrench", "menu:shirt",
  // "menu:versus", "menu:flag", "menu:stopwatch"; null for another name.
  static engine::SpritePtr Icon(std::string_view name);
  static void RegisterIcons();

  // Whether the view `viewName` can be opened: its layout exists and every class its root names is known.
  static bool CanOpen(std::string_view viewName);

  engine::Image* userInfo = nullptr;
  UIText* userName = nullptr;
  engine::Image* coinInfo = nullptr;
  UIText* coinValue = nullptr;

  CustomButton* dressButton = nullptr;
  CustomButton* tuningButton = nullptr;
  CustomButton* garageButton = nullptr;
  CustomButton* vsMatchButton = nullptr;
  CustomButton* courseButton = nullptr;
  CustomButton* backButton = nullptr;
  CustomButton* menuButton = nullptr;
  CustomButton* userInfoButton = nullptr;
  CustomButton* playGameButton = nullptr;
  CustomButton* eventButton = nullptr;

  UIText* dressButtonText = nullptr;
  UIText* tuningButtonText = nullptr;
  UIText* garageButtonText = nullptr;
  UIText* vsMatchButtonText = nullptr;
  UIText* courseButtonText = nullptr;
  UIText* backButtonText = nullptr;
  UIText* menuButtonText = nullptr;
  UIText* eventButtonText = nullptr;

  // The achievements button's two faces: signed in, not signed in.
  engine::GameObject* playGameOn = nullptr;
  engine::GameObject* playGameOff = nullptr;

  // The screens this bar opened and still holds.
  engine::Ref<UIView> tuningView;
  engine::Ref<UIView> menuView;
  engine::Ref<UIView> dressingRoomView;
  engine::Ref<UIView> eventView;
  engine::Ref<UIView> userInfoView;

  void Bind(engine::LayoutBinder& binder) override;
  // Binds every button, then the labels, the name, the coins and the achievements button.
  void Init();
  // Labels after a language change.
  void UpdateText();
  // The stored player name; the plate's width follows it.
  void UpdateName();
  // The stored coin balance with thousands separators; whoever changes the balance calls this.
  void UpdateCoin();
  // The garage: dressing room, tuning, match room, time attack, achievements, and the event while one
  // of the player's events is open.
  void SetGarageMode();
  // Only the back button, which runs `onBack`.
  void SetCourseMode(std::function<void()> onBack);
  void SetVSRoomMode(std::function<void()> onBack);

  void ShowUserInfo();
  void ShowPlayGame();
  // The event course's screen, for the open event the player was last linked to.
  void GoEvent();
  // A link to an event came in: in the garage the event button shows at once.
  void ShowEventButton();

  // The width the name plate takes for a name of `characters` characters at `fontSize`.
  static float NamePlateWidth(std::size_t characters, float fontSize);
  // "#,0": 1234567 → "1,234,567".
  static std::string FormatCoin(long long value);

 protected:
  void Awake() override;

 private:
  void CheckPlayGameButton();
  bool GetEventButtonFlag() const;
  // The stored event open now that was stored last, or null.
  static const MasterEvent* OpenStoredEvent();
  void GoDressRoom();
  void GoTuning();
  void GoVSMatch();
  void GoGarage();
  void GoCourse();
  void GoMenu();
  // Shows `button` only when `available`.
  static void ShowIf(CustomButton* button, bool available);
  void OnlyBack(std::function<void()> onBack);

  bool garageMode_ = false;
};

}  // namespace game
