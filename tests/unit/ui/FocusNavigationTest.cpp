#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "UITestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

// A screen of buttons in window pixels at 1920×1080 (one canvas unit is one pixel):
//   A  B  C
//   D     E
//   W i d e
// and, when asked, a dialog over it with Ok and Cancel.
nlohmann::json Button(const std::string& name, float x, float y, float w, float h, bool cancel = false) {
  return {{"name", name},
          {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {w, h}}}},
          {"components",
           {{{"type", "Image"}, {"color", "#FFFFFF"}, {"raycast", true}},
            {{"type", "Button"}, {"cancel", cancel}}}}};
}

nlohmann::json Screen() {
  return {{"name", "Screen"},
          {"rect", {{"stretch", true}}},
          {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
          {"children",
           {Button("A", 100, 100, 200, 100), Button("B", 500, 100, 200, 100), Button("C", 900, 100, 200, 100),
            Button("D", 100, 400, 200, 100), Button("E", 900, 450, 200, 100),
            Button("Wide", 100, 700, 1000, 100), Button("Back", 1600, 900, 200, 100, true)}}};
}

nlohmann::json Dialog() {
  return {{"name", "Dialog"},
          {"rect", {{"stretch", true}}},
          {"components", {{{"type", "Canvas"}, {"sortingOrder", 500}}}},
          {"children", {Button("Ok", 700, 500, 200, 100), Button("Cancel", 1000, 500, 200, 100, true)}}};
}

class FocusNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = Build(Screen());
    keys = engine::FocusNavigator::Find();
    ASSERT_NE(keys, nullptr) << "the event system brings the navigator";
    for (const char* name : {"A", "B", "C", "D", "E", "Wide", "Back", "Ok", "Cancel"}) clicks[name] = 0;
    Connect(screen);
    world.Frame();
  }
  engine::GameObject* Build(const nlohmann::json& layout) {
    auto result = engine::LayoutLoader::Build(layout, engine::FindGameObject("RootUI"),
                                              layout["name"].get<std::string>());
    EXPECT_NE(result.root, nullptr) << result.error;
    return result.root;
  }
  void Connect(engine::GameObject* layer) {
    for (auto* t : layer->transform().children()) {
      std::string name = t->gameObject()->name();
      t->gameObject()->GetComponent<engine::Button>()->onClick.AddListener([this, name] { ++clicks[name]; });
    }
  }
  void Key(KeyCode key) {
    world.input.Enqueue(InputEvent::Key(InputEvent::Type::KeyDown, key));
    world.input.Enqueue(InputEvent::Key(InputEvent::Type::KeyUp, key));
    world.Frame();
  }
  std::string Focused() const { return keys->focused() ? keys->focused()->gameObject()->name() : "none"; }
  void FocusOn(engine::GameObject* layer, const std::string& name) {
    keys->SetFocus(layer->transform().Find(name)->gameObject()->GetComponent<engine::Button>());
  }

  mowrace::test::UITestWorld world;
  engine::GameObject* screen = nullptr;
  engine::FocusNavigator* keys = nullptr;
  std::map<std::string, int> clicks;
};

// The nearest control in the pressed direction: in line first, then within 45 degrees, then anywhere on
// that side; with nothing that way the focus stays.
TEST_F(FocusNavigation, ArrowsMoveToTheNearestControlThatWay) {
  struct Move {
    const char* from;
    KeyCode key;
    const char* to;
  };
  const Move moves[] = {
      {"A", KeyCode::RightArrow, "B"},
      {"B", KeyCode::RightArrow, "C"},
      {"A", KeyCode::DownArrow, "D"},
      {"D", KeyCode::DownArrow, "Wide"},
      {"B", KeyCode::DownArrow, "Wide"},
      {"C", KeyCode::DownArrow, "E"},
      {"E", KeyCode::LeftArrow, "D"},
      {"D", KeyCode::RightArrow, "E"},
      {"E", KeyCode::DownArrow, "Wide"},
      {"Wide", KeyCode::UpArrow, "B"},
      {"Wide", KeyCode::RightArrow, "E"},
      {"Back", KeyCode::UpArrow, "C"},
      // Nothing in line or near it: the only control on that side is still reached.
      {"C", KeyCode::RightArrow, "Back"},
      {"Wide", KeyCode::DownArrow, "Back"},
      // Nothing that way at all: the focus stays.
      {"A", KeyCode::UpArrow, "A"},
      {"A", KeyCode::LeftArrow, "A"},
      {"Back", KeyCode::RightArrow, "Back"},
      {"Back", KeyCode::DownArrow, "Back"},
  };
  for (const Move& m : moves) {
    FocusOn(screen, m.from);
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << static_cast<int>(m.key);
  }
  for (const auto& [name, count] : clicks) EXPECT_EQ(count, 0) << name << ": moving presses nothing";
}

// The first arrow key shows the focus on the first control (other keys do not); Enter and pad A press; Esc
// and pad B press the cancel control; a click hides the frame again.
TEST_F(FocusNavigation, EnterPressesEscapeCancelsAndTheFrameFollowsTheFocus) {
  EXPECT_FALSE(keys->highlightVisible());
  Key(KeyCode::Z);
  EXPECT_FALSE(keys->highlightVisible()) << "a shortcut key is not navigation";
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "A");
  ASSERT_NE(keys->highlight(), nullptr);
  EXPECT_TRUE(keys->highlight()->activeInHierarchy());
  Key(KeyCode::RightArrow);
  EXPECT_EQ(keys->highlight()->transform().parent()->gameObject()->name(), "B");
  Key(KeyCode::Return);
  EXPECT_EQ(clicks["B"], 1);
  world.input.Enqueue(InputEvent::Button(InputEvent::Type::GamepadButtonDown, 0, engine::GamepadButton::A));
  world.Frame();
  EXPECT_EQ(clicks["B"], 2);
  Key(KeyCode::Escape);
  EXPECT_EQ(clicks["Back"], 1);
  world.input.Enqueue(InputEvent::Button(InputEvent::Type::GamepadButtonDown, 0, engine::GamepadButton::B));
  world.Frame();
  EXPECT_EQ(clicks["Back"], 2);
  EXPECT_EQ(Focused(), "B") << "cancel does not move the focus";
  world.Tap({1500, 50});
  EXPECT_FALSE(keys->highlight()->activeInHierarchy()) << "a click puts the keys away";
}

// A dialog over the screen takes the keys, the screen below is covered, and closing it gives them back
// to where they were.
TEST_F(FocusNavigation, TheTopLayerTakesTheKeysUntilItCloses) {
  FocusOn(screen, "C");
  Key(KeyCode::LeftArrow);
  engine::GameObject* dialog = Build(Dialog());
  Connect(dialog);
  world.Frame();
  EXPECT_TRUE(keys->IsCovered(screen));
  EXPECT_FALSE(keys->IsCovered(dialog));
  EXPECT_EQ(Focused(), "Ok");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Cancel");
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "Ok") << "the screen's controls below are out of reach";
  Key(KeyCode::Escape);
  EXPECT_EQ(clicks["Cancel"], 1);
  EXPECT_EQ(clicks["Back"], 0) << "Esc belongs to the top layer";
  engine::Destroy(dialog);
  world.Frame();
  world.Frame();
  EXPECT_FALSE(keys->IsCovered(screen));
  EXPECT_EQ(Focused(), "B") << "the keys go back to the control that had them before the dialog";
  Key(KeyCode::Escape);
  EXPECT_EQ(clicks["Back"], 1);

  // A new screen in place of this one (this one hidden, not closed over) starts on its own first
  // control, even one that had the keys on an earlier visit.
  engine::GameObject* next = Build(Dialog());
  world.Frame();
  FocusOn(next, "Cancel");  // an earlier visit
  next->SetActive(false);
  world.Frame();
  FocusOn(screen, "B");
  world.Frame();
  screen->SetActive(false);
  next->SetActive(true);
  world.Frame();
  EXPECT_EQ(Focused(), "Ok") << "a screen that comes back after a change starts on its first control";
}

// A menu bar drawn above a screen shares the keys with it rather than taking them, but a dialog over
// both still takes them alone.
nlohmann::json Bar() {
  return {{"name", "Bar"},
          {"rect", {{"stretch", true}}},
          {"components", {{{"type", "Canvas"}, {"sortingOrder", 300}, {"navigationShared", true}}}},
          {"children", {Button("Menu", 1600, 20, 200, 60)}}};
}

TEST_F(FocusNavigation, ABarThatSharesTheKeysJoinsTheScreenBelowItAndADialogStillTakesThemAlone) {
  engine::GameObject* bar = Build(Bar());
  Connect(bar);
  world.Frame();
  EXPECT_FALSE(keys->IsCovered(screen)) << "the bar does not cover the screen";
  FocusOn(screen, "C");
  Key(KeyCode::RightArrow);
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Menu") << "the bar is reached from the screen";
  Key(KeyCode::DownArrow);
  EXPECT_NE(Focused(), "Menu") << "and the screen from the bar";
  engine::GameObject* dialog = Build(Dialog());
  Connect(dialog);
  world.Frame();
  EXPECT_TRUE(keys->IsCovered(screen));
  Key(KeyCode::UpArrow);
  Key(KeyCode::RightArrow);
  EXPECT_TRUE(Focused() == "Ok" || Focused() == "Cancel") << Focused();
}

// A screen's main action is where the keys start.
TEST_F(FocusNavigation, TheKeysStartOnTheScreensMainAction) {
  screen->transform().Find("E")->gameObject()->GetComponent<engine::Button>()->firstFocus = true;
  Key(KeyCode::Return);
  EXPECT_EQ(Focused(), "E");
  EXPECT_EQ(clicks["E"], 0) << "the first Enter only shows the focus";
  Key(KeyCode::Return);
  EXPECT_EQ(clicks["E"], 1);
}

// A main action that becomes usable a moment after the screen's other controls (a screen fading in under
// a bar that is already there) takes the focus the screen gave; once the player has moved it, it stays.
TEST_F(FocusNavigation, AMainActionThatComesLateTakesTheFocusUntilThePlayerMovesIt) {
  auto* main = screen->transform().Find("E")->gameObject()->GetComponent<engine::Button>();
  main->firstFocus = true;
  for (bool playerMoves : {false, true}) {
    SCOPED_TRACE(playerMoves ? "moved first" : "left where it was");
    main->interactable = false;
    world.Frame();
    keys->SetFocus(nullptr);
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), "A") << "the first control while the main action is not there";
    if (playerMoves) Key(KeyCode::RightArrow);
    main->interactable = true;
    world.Frame();
    EXPECT_EQ(Focused(), playerMoves ? "B" : "E");
  }
}

// Controls that cannot be used are skipped: switched off, hidden, opted out of the keys.
TEST_F(FocusNavigation, UnusableControlsAreSkipped) {
  auto button = [&](const char* name) {
    return screen->transform().Find(name)->gameObject()->GetComponent<engine::Button>();
  };
  button("B")->interactable = false;
  button("D")->gameObject()->SetActive(false);
  button("E")->navigable = false;
  world.Frame();
  FocusOn(screen, "A");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "C");
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Wide");
  Key(KeyCode::UpArrow);
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "A");
}

// A name typed with the keys alone: Enter opens the field, Enter closes it, and the arrows then move on
// to the button below instead of the closing Enter pressing the field open again.
TEST_F(FocusNavigation, EnterClosesATextFieldAndTheArrowsMoveOnFromIt) {
  screen->SetActive(false);
  nlohmann::json field = {
      {"name", "Field"},
      {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"pos", {700, 300}}, {"size", {500, 100}}}},
      {"components",
       {{{"type", "Image"}, {"color", "#FFFFFF"}, {"raycast", true}},
        {{"type", "InputField"}, {"textComponent", "Field/Text"}}}},
      {"children",
       {{{"name", "Text"}, {"rect", {{"stretch", true}}}, {"components", {{{"type", "Text"}}}}}}}};
  nlohmann::json form = {{"name", "Form"},
                         {"rect", {{"stretch", true}}},
                         {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
                         {"children", {field, Button("Ok", 700, 600, 500, 100)}}};
  engine::GameObject* layer = Build(form);
  int ok = 0;
  layer->transform().Find("Ok")->gameObject()->GetComponent<engine::Button>()->onClick.AddListener(
      [&] { ++ok; });
  auto* input = layer->transform().Find("Field")->gameObject()->GetComponent<engine::InputField>();
  world.Frame();
  keys->SetFocus(input);

  Key(KeyCode::Return);
  ASSERT_TRUE(input->isFocused()) << "Enter opens the field";
  world.input.Enqueue(InputEvent::Text(InputEvent::Type::TextInput, "Aoi"));
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Field") << "the arrows belong to the field while it is open";
  Key(KeyCode::Return);
  EXPECT_FALSE(input->isFocused()) << "the closing Enter does not open the field again";
  EXPECT_EQ(input->text(), "Aoi");
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Ok");
  Key(KeyCode::Return);
  EXPECT_EQ(ok, 1);
}

// A settings panel: a volume slider, an Ok button under it, and beside them a list of twenty rows of
// 100 px in a viewport of 500 px, with a close button under the list.
nlohmann::json Rect(float x, float y, float w, float h) {
  return {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {w, h}}};
}

nlohmann::json Panel() {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 20; ++i) {
    nlohmann::json row = Button("Row" + std::to_string(i), 0, i * 100.0f, 600, 90);
    rows.push_back(row);
  }
  nlohmann::json content = {{"name", "Content"}, {"rect", Rect(0, 0, 600, 2000)}, {"children", rows}};
  nlohmann::json list = {{"name", "List"},
                         {"rect", Rect(800, 100, 600, 500)},
                         {"components",
                          {{{"type", "RectMask"}},
                           {{"type", "Image"}, {"color", "#FFFFFF"}, {"raycast", true}},
                           {{"type", "ScrollRect"}, {"content", "List/Content"}}}},
                         {"children", {content}}};
  nlohmann::json slider = {{"name", "Volume"},
                           {"rect", Rect(100, 100, 600, 80)},
                           {"components",
                            {{{"type", "Image"}, {"color", "#FFFFFF"}, {"raycast", true}},
                             {{"type", "Slider"}, {"min", 0}, {"max", 1}, {"value", 0.5}}}}};
  return {{"name", "Panel"},
          {"rect", {{"stretch", true}}},
          {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
          {"children",
           {slider, Button("Ok", 100, 250, 300, 100), list, Button("Close", 800, 700, 300, 100, true)}}};
}

class FocusInPanel : public FocusNavigation {
 protected:
  void SetUp() override {
    FocusNavigation::SetUp();
    screen->SetActive(false);
    panel = Build(Panel());
    world.Frame();
    volume = panel->transform().Find("Volume")->gameObject()->GetComponent<engine::Slider>();
    list = panel->transform().Find("List")->gameObject()->GetComponent<engine::ScrollRect>();
  }
  engine::Selectable* Control(const std::string& path) const {
    return panel->transform().Find(path)->gameObject()->GetComponent<engine::Selectable>();
  }
  std::string FocusedRow() const { return Focused(); }
  float Scrolled() const { return -list->content->anchoredPosition.y; }
  // Whether the focused control lies wholly inside the list's viewport as drawn now.
  bool FocusedRowShown() const {
    const engine::PixelRect& v = list->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    const engine::PixelRect& r =
        keys->focused()->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    return r.y >= v.y - 0.5f && r.y + r.h <= v.y + v.h + 0.5f;
  }

  engine::GameObject* panel = nullptr;
  engine::Slider* volume = nullptr;
  engine::ScrollRect* list = nullptr;
};

// A focused slider takes ←/→ for its value, a tenth of its range a press, and holds the focus at its
// ends; ↑/↓ move on.
TEST_F(FocusInPanel, AFocusedSliderTakesLeftAndRight) {
  keys->SetFocus(volume);
  const struct {
    KeyCode key;
    float value;
    const char* focused;
  } steps[] = {
      {KeyCode::RightArrow, 0.6f, "Volume"}, {KeyCode::RightArrow, 0.7f, "Volume"},
      {KeyCode::LeftArrow, 0.6f, "Volume"},  {KeyCode::RightArrow, 0.7f, "Volume"},
      {KeyCode::RightArrow, 0.8f, "Volume"}, {KeyCode::RightArrow, 0.9f, "Volume"},
      {KeyCode::RightArrow, 1.0f, "Volume"}, {KeyCode::RightArrow, 1.0f, "Volume"},  // at the end
      {KeyCode::DownArrow, 1.0f, "Ok"},      {KeyCode::UpArrow, 1.0f, "Volume"},
  };
  for (const auto& step : steps) {
    Key(step.key);
    EXPECT_NEAR(volume->value(), step.value, 1e-4f) << static_cast<int>(step.key);
    EXPECT_EQ(Focused(), step.focused) << static_cast<int>(step.key);
  }
}

// The arrows walk into the list's rows and the list scrolls to show the focused one, down to the last
// row and back up to the first.
TEST_F(FocusInPanel, TheListFollowsTheFocusThroughItsRows) {
  keys->SetFocus(Control("List/Content/Row0"));
  world.Frame();
  for (int i = 1; i < 20; ++i) {
    Key(KeyCode::DownArrow);
    world.Frame();
    ASSERT_EQ(Focused(), "Row" + std::to_string(i));
    EXPECT_TRUE(FocusedRowShown()) << "row " << i << " scrolled " << Scrolled();
  }
  EXPECT_FLOAT_EQ(Scrolled(), 1500.0f) << "the end of the list";
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Close") << "past the last row the focus leaves the list";
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Row19");
  for (int i = 18; i >= 0; --i) {
    Key(KeyCode::UpArrow);
    world.Frame();
    ASSERT_EQ(Focused(), "Row" + std::to_string(i));
    EXPECT_TRUE(FocusedRowShown()) << "row " << i << " scrolled " << Scrolled();
  }
  EXPECT_FLOAT_EQ(Scrolled(), 0.0f);
}

// Page Down and Page Up move the list a viewport (five rows) at a time and the focus with it; at an end
// nothing moves.
TEST_F(FocusInPanel, PageKeysMoveTheListAndTheFocusAPageAtATime) {
  keys->SetFocus(Control("List/Content/Row0"));
  world.Frame();
  const struct {
    KeyCode key;
    const char* focused;
    float scrolled;
  } steps[] = {
      {KeyCode::PageDown, "Row5", 500},   {KeyCode::PageDown, "Row10", 1000},
      {KeyCode::PageDown, "Row15", 1500}, {KeyCode::PageDown, "Row15", 1500},
      {KeyCode::PageUp, "Row10", 1000},   {KeyCode::PageUp, "Row5", 500},
      {KeyCode::PageUp, "Row0", 0},       {KeyCode::PageUp, "Row0", 0},
  };
  for (const auto& step : steps) {
    Key(step.key);
    world.Frame();
    EXPECT_EQ(Focused(), step.focused);
    EXPECT_FLOAT_EQ(Scrolled(), step.scrolled) << step.focused;
    EXPECT_TRUE(FocusedRowShown()) << step.focused;
  }
  // From outside the list, Page Down still pages it, and the focus goes into it.
  keys->SetFocus(Control("Ok"));
  Key(KeyCode::PageDown);
  EXPECT_FLOAT_EQ(Scrolled(), 500.0f);
  EXPECT_EQ(Focused().rfind("Row", 0), 0u) << Focused();
}

// A wide entry over a grid of two columns, the dressing room's shape: down from the wide one goes to the
// first column, not to whichever card's middle is a few pixels nearer its own; in the grid the moves keep
// to their column and row.
TEST(NearestInDirection, AWideControlOverTwoColumnsGoesDownToTheFirst) {
  const std::vector<engine::PixelRect> rects = {
      {28, 100, 564, 110},  // 0 the wide entry, a little off the columns' middle
      {36, 250, 250, 310},
      {304, 250, 250, 310},  // 1 2
      {36, 578, 250, 310},
      {304, 578, 250, 310}};  // 3 4
  const struct {
    size_t from;
    glm::vec2 direction;
    size_t to;
  } moves[] = {
      {0, {0, 1}, 1}, {1, {1, 0}, 2}, {2, {0, 1}, 4}, {4, {-1, 0}, 3}, {3, {0, -1}, 1}, {2, {0, -1}, 0},
  };
  for (const auto& m : moves) {
    const std::optional<size_t> to = engine::NearestInDirection(rects, m.from, m.direction);
    ASSERT_TRUE(to.has_value()) << m.from;
    EXPECT_EQ(*to, m.to) << "from " << m.from << " towards " << m.direction.x << "," << m.direction.y;
  }
}

// A bar along the top (a long name plate at the left, two small buttons at the right, one a pixel higher
// than the other) over two buttons at the bottom left: nothing is "up" from the small buttons and nothing
// "left" of the name plate, however far off to the side something lies that way.
TEST(NearestInDirection, NothingBesideTheLineIsTakenForThatWay) {
  const std::vector<engine::PixelRect> rects = {{19, 9, 339, 64},     // 0 the name plate
                                                {1096, 5, 75, 75},    // 1 the trophy, a pixel higher
                                                {1187, 5, 75, 75},    // 2 the menu
                                                {19, 628, 200, 73}};  // 3 dress up, at the bottom
  const struct {
    size_t from;
    glm::vec2 direction;
    std::optional<size_t> to;
  } moves[] = {
      {1, {0, -1}, std::nullopt},
      {2, {0, -1}, std::nullopt},
      {0, {-1, 0}, std::nullopt},
      {2, {-1, 0}, 1},
      {1, {-1, 0}, 0},
      {0, {1, 0}, 1},
  };
  for (const auto& m : moves)
    EXPECT_EQ(engine::NearestInDirection(rects, m.from, m.direction), m.to)
        << "from " << m.from << " towards " << m.direction.x << "," << m.direction.y;
}

}  // namespace
