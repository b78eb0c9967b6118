#include "game/core/GlobalMenuView.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/UITexture.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/SceneFactory.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterEventCollection.h"

namespace game {

namespace {

GlobalMenuView::Links& StoredLinks() {
  static GlobalMenuView::Links links;
  return links;
}

std::size_t CharacterCount(std::string_view utf8) {
  // Every byte that does not continue a sequence starts a character.
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Icons are signed distance fields on a 128-pixel square, y down, negative inside.
constexpr int kIconSize = 128;
using Field = float (*)(glm::vec2);

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
float Circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  return engine::Shapes::RoundedBoxDistance(p.x - c.x, p.y - c.y, half.x, half.y, r);
}

float User(glm::vec2 p) {
  float head = Circle(p, {64, 42}, 24);
  float body = std::max(Circle(p, {64, 118}, 46), p.y - 108);
  return std::min(head, body);
}
float Wrench(glm::vec2 p) {
  float handle = Segment(p, {38, 92}, {78, 52}, 10);
  float head = Circle(p, {86, 42}, 24);
  float jaw = Box(p, {98, 30}, {10, 14}, 2);
  return std::max(std::min(handle, head), -std::min(jaw, Circle(p, {92, 36}, 9)));
}
float Shirt(glm::vec2 p) {
  float body = Box(p, {64, 74}, {28, 38}, 6);
  float sleeves = std::min(Segment(p, {42, 40}, {18, 62}, 12), Segment(p, {86, 40}, {110, 62}, 12));
  float collar = Circle(p, {64, 30}, 14);
  return std::max(std::min(body, sleeves), -collar);
}
float Versus(glm::vec2 p) {
  float blades = std::min(Segment(p, {30, 30}, {96, 96}, 7), Segment(p, {98, 30}, {32, 96}, 7));
  float guards = std::min(Segment(p, {80, 100}, {100, 80}, 6), Segment(p, {28, 80}, {48, 100}, 6));
  return std::min(blades, guards);
}
float Flag(glm::vec2 p) {
  float pole = Box(p, {34, 66}, {5, 48}, 3);
  float cloth = Box(p, {68, 42}, {30, 22}, 4);
  float notch = Circle(p, {100, 42}, 10);
  return std::min(pole, std::max(cloth, -notch));
}
float Stopwatch(glm::vec2 p) {
  float ring = std::abs(Circle(p, {64, 72}, 40)) - 8;
  float hand = Segment(p, {64, 72}, {64, 48}, 6);
  float crown = Box(p, {64, 20}, {12, 6}, 3);
  float stem = Box(p, {64, 28}, {5, 6}, 1);
  return std::min({ring, hand, crown, stem});
}

Field FieldOf(std::string_view name) {
  if (name == "user") return User;
  if (name == "wrench") return Wrench;
  if (name == "shirt") return Shirt;
  if (name == "versus") return Versus;
  if (name == "flag") return Flag;
  if (name == "stopwatch") return Stopwatch;
  return nullptr;
}

void SetShown(CustomButton* button, bool shown) {
  if (button != nullptr) button->gameObject()->SetActive(shown);
}

void ChangeTo(SceneType type, const char* what) {
  std::shared_ptr<BaseScene> scene = SceneFactory::Create(type);
  if (scene == nullptr) {
    engine::Debug::LogWarning("global menu: no {} scene in this program", what);
    return;
  }
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(std::move(scene), false);
}

}  // namespace

engine::SpritePtr GlobalMenuView::Icon(std::string_view name) {
  static std::map<std::string, engine::SpritePtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  Field field = FieldOf(name);
  if (field == nullptr) return nullptr;
  auto rgba = engine::Shapes::Paint(kIconSize, kIconSize, [field](float x, float y) {
    return 0.5f - field({x, y});
  });
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::UITexture>(kIconSize, kIconSize, std::move(rgba));
  sprite->pixelsPerUnit = 2.0f;
  cache.emplace(std::string(name), sprite);
  return sprite;
}

void GlobalMenuView::RegisterIcons() {
  engine::LayoutLoader::RegisterSprite("menu", [](std::string_view name) { return Icon(name); });
}

void GlobalMenuView::Connect(Links links) {
  StoredLinks() = std::move(links);
}

const GlobalMenuView::Links& GlobalMenuView::links() {
  return StoredLinks();
}

bool GlobalMenuView::CanOpen(std::string_view viewName) {
  std::optional<std::string> text =
      engine::Resources::LoadText(std::string(UIViewManager::UIVIEW_PREFABS_PATH) + std::string(viewName));
  if (!text) return false;
  nlohmann::json layout = nlohmann::json::parse(*text, nullptr, false);
  if (layout.is_discarded() || !layout.is_object()) return false;
  bool hasView = false;
  for (const nlohmann::json& entry : layout.value("components", nlohmann::json::array())) {
    std::string type = entry.is_object() ? entry.value("type", std::string()) : std::string();
    if (!engine::LayoutLoader::HasComponent(type)) return false;
    hasView = hasView || (type != "Canvas" && type != "CanvasGroup");
  }
  return hasView;
}

float GlobalMenuView::NamePlateWidth(std::size_t characters, float fontSize) {
  return std::max(USER_INFO_MIN_WIDTH, static_cast<float>(characters) * fontSize + USER_INFO_PADDING);
}

std::string GlobalMenuView::FormatCoin(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

void GlobalMenuView::Bind(engine::LayoutBinder& b) {
  userInfoButton = b.Require<CustomButton>("UserInfo", "CustomButton");
  userInfo = b.Require<engine::Image>("UserInfo", "Image");
  userName = b.Require<UIText>("UserInfo/Name", "UIText");
  coinInfo = b.Require<engine::Image>("CoinInfo", "Image");
  coinValue = b.Require<UIText>("CoinInfo/Value", "UIText");
  menuButton = b.Require<CustomButton>("MenuButton", "CustomButton");
  menuButtonText = b.Require<UIText>("MenuButton/Label", "UIText");
  playGameButton = b.Require<CustomButton>("PlayGameButton", "CustomButton");
  playGameOn = b.Require<engine::Image>("PlayGameButton/On", "Image")->gameObject();
  playGameOff = b.Require<engine::Image>("PlayGameButton/Off", "Image")->gameObject();
  backButton = b.Require<CustomButton>("BackButton", "CustomButton");
  backButtonText = b.Require<UIText>("BackButton/Label", "UIText");
  dressButton = b.Require<CustomButton>("Garage/DressButton", "CustomButton");
  dressButtonText = b.Require<UIText>("Garage/DressButton/Label", "UIText");
  tuningButton = b.Require<CustomButton>("Garage/TuningButton", "CustomButton");
  tuningButtonText = b.Require<UIText>("Garage/TuningButton/Label", "UIText");
  garageButton = b.Require<CustomButton>("Garage/GarageButton", "CustomButton");
  garageButtonText = b.Require<UIText>("Garage/GarageButton/Label", "UIText");
  courseButton = b.Require<CustomButton>("Play/CourseButton", "CustomButton");
  courseButtonText = b.Require<UIText>("Play/CourseButton/Label", "UIText");
  vsMatchButton = b.Require<CustomButton>("Play/VSMatchButton", "CustomButton");
  vsMatchButtonText = b.Require<UIText>("Play/VSMatchButton/Label", "UIText");
  eventButton = b.Require<CustomButton>("Play/EventButton", "CustomButton");
  eventButtonText = b.Require<UIText>("Play/EventButton/Label", "UIText");
}

void GlobalMenuView::Awake() {
  SetSortOrder(UIViewSortOrder::GLOBAL_MENU_LAYER);
}

void GlobalMenuView::Init() {
  dressButton->onClickAction.emplace([this] { GoDressRoom(); });
  tuningButton->onClickAction.emplace([this] { GoTuning(); });
  garageButton->onClickAction.emplace([this] { GoGarage(); });
  vsMatchButton->onClickAction.emplace([this] { GoVSMatch(); });
  courseButton->onClickAction.emplace([this] { GoCourse(); });
  menuButton->onClickAction.emplace([this] { GoMenu(); });
  userInfoButton->onClickAction.emplace([this] { ShowUserInfo(); });
  playGameButton->onClickAction.emplace([this] { ShowPlayGame(); });
  eventButton->onClickAction.emplace([this] { GoEvent(); });
  backButton->onClickAction.emplace([] {}, ButtonSE::Cancel);
  UpdateText();
  UpdateName();
  UpdateCoin();
  CheckPlayGameButton();
  ShowIf(menuButton, CanOpen(UIViewName::menuView));
  userInfoButton->interactable = CanOpen(UIViewName::userInfoView);
}

void GlobalMenuView::UpdateText() {
  dressButtonText->setText(Localize("dress_button"));
  tuningButtonText->setText(Localize("overhaul_button"));
  garageButtonText->setText(Localize("garage_button"));
  vsMatchButtonText->setText(Localize("match_up_button"));
  courseButtonText->setText(Localize("time_attack_button"));
  backButtonText->setText(Localize("back_button"));
  menuButtonText->setText(Localize("menu_button"));
  eventButtonText->setText(Localize("event_button"));
}

void GlobalMenuView::UpdateName() {
  const std::string name = GamePlayerPrefs::GetUserName();
  userName->SetPlainText(name);
  if (auto* rt = userInfo->gameObject()->GetComponent<engine::RectTransform>())
    rt->sizeDelta.x = NamePlateWidth(CharacterCount(name), userName->fontSize);
}

void GlobalMenuView::UpdateCoin() {
  coinValue->setText(FormatCoin(GamePlayerPrefs::GetCoin()));
}

void GlobalMenuView::SetGarageMode() {
  garageMode_ = true;
  // Each button shows only when what it opens exists in this program, so none leads nowhere.
  ShowIf(dressButton, CanOpen(UIViewName::dressingRoomView));
  ShowIf(tuningButton, CanOpen(UIViewName::tuningView));
  SetShown(garageButton, false);
  ShowIf(vsMatchButton, SceneFactory::Has(SceneType::VSRoom));
  ShowIf(courseButton, SceneFactory::Has(SceneType::Course));
  SetShown(backButton, false);
  SetShown(playGameButton, true);
  ShowIf(eventButton, GetEventButtonFlag() && CanOpen(UIViewName::eventView));
  ShowIf(menuButton, CanOpen(UIViewName::menuView));
  ShowIf(userInfoButton, true);
  userInfoButton->interactable = CanOpen(UIViewName::userInfoView);
  CheckPlayGameButton();
}

void GlobalMenuView::SetCourseMode(std::function<void()> onBack) {
  OnlyBack(std::move(onBack));
}

void GlobalMenuView::SetVSRoomMode(std::function<void()> onBack) {
  OnlyBack(std::move(onBack));
}

void GlobalMenuView::OnlyBack(std::function<void()> onBack) {
  garageMode_ = false;
  for (CustomButton* button :
       {dressButton, tuningButton, garageButton, vsMatchButton, courseButton, playGameButton, eventButton})
    SetShown(button, false);
  SetShown(backButton, true);
  backButton->onClickAction.emplace(std::move(onBack), ButtonSE::Cancel, ButtonAction::DEFAULT_INTERVAL);
  CheckPlayGameButton();
}

void GlobalMenuView::ShowIf(CustomButton* button, bool available) {
  SetShown(button, available);
}

void GlobalMenuView::CheckPlayGameButton() {
  const bool signedIn = links().signedIn && links().signedIn();
  playGameButton->interactable = signedIn;
  playGameOn->SetActive(signedIn);
  playGameOff->SetActive(!signedIn);
}

bool GlobalMenuView::GetEventButtonFlag() const {
  return OpenStoredEvent() != nullptr;
}

const MasterEvent* GlobalMenuView::OpenStoredEvent() {
  const MasterEventCollection* events = DataManager::Instance().MasterEventCollection();
  if (events == nullptr) return nullptr;
  const std::vector<int> stored = GamePlayerPrefs::GetEventList();
  for (auto id = stored.rbegin(); id != stored.rend(); ++id)
    if (events->IsOpen(*id)) return events->Get(*id);
  return nullptr;
}

void GlobalMenuView::ShowUserInfo() {
  auto* screen =
      dynamic_cast<IUserInfoScreen*>(UIViewManager::Instance().AddView(UIViewName::userInfoView, true));
  if (screen == nullptr) return;
  userInfoView = dynamic_cast<UIView*>(screen);
  screen->InitForSelf();
}

void GlobalMenuView::ShowPlayGame() {
  if (links().showAchievements) links().showAchievements();
}

void GlobalMenuView::GoEvent() {
  const MasterEvent* event = OpenStoredEvent();
  const CourseData* course =
      event != nullptr ? DataManager::Instance().courseDataTable.GetByCourseId(event->courseId) : nullptr;
  if (course == nullptr) {
    engine::Debug::LogWarning("global menu: no course for the event");
    return;
  }
  UIView* view = UIViewManager::Instance().AddView(UIViewName::eventView, true);
  auto* screen = dynamic_cast<IEventScreen*>(view);
  if (screen == nullptr) return;
  eventView = view;
  if (links().chooseCourse) links().chooseCourse(course);
  screen->Init(*course, nullptr);
}

void GlobalMenuView::ShowEventButton() {
  // Elsewhere the bar shows only its back button; the garage shows the button when it is next set up.
  if (garageMode_) ShowIf(eventButton, GetEventButtonFlag() && CanOpen(UIViewName::eventView));
}

void GlobalMenuView::GoDressRoom() {
  UIView* view = UIViewManager::Instance().AddView(UIViewName::dressingRoomView, true);
  auto* screen = dynamic_cast<IClosableScreen*>(view);
  if (screen == nullptr) return;
  dressingRoomView = view;
  screen->Init([this] {
    UIViewManager::Instance().RemoveView(dressingRoomView.get());
    dressingRoomView.reset();
  });
}

void GlobalMenuView::GoTuning() {
  UIView* view = UIViewManager::Instance().AddView(UIViewName::tuningView, true);
  auto* screen = dynamic_cast<IClosableScreen*>(view);
  if (screen == nullptr) return;
  tuningView = view;
  screen->Init([this] {
    UIViewManager::Instance().RemoveView(tuningView.get());
    tuningView.reset();
  });
}

void GlobalMenuView::GoMenu() {
  UIView* view = UIViewManager::Instance().AddView(UIViewName::menuView, true);
  auto* screen = dynamic_cast<IClosableScreen*>(view);
  if (screen == nullptr) return;
  menuView = view;
  screen->Init([this] {
    // The menu may already be gone (a language change rebuilds the home).
    if (UIView* open = menuView.get()) UIViewManager::Instance().RemoveView(open);
    menuView.reset();
  });
}

void GlobalMenuView::GoVSMatch() {
  ChangeTo(SceneType::VSRoom, "match room");
}

void GlobalMenuView::GoGarage() {
  ChangeTo(SceneType::Home, "home");
}

void GlobalMenuView::GoCourse() {
  ChangeTo(SceneType::Course, "course");
}

}  // namespace game
