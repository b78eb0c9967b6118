/*
 * Feeds hand-made events to an InputSystem and checks what the static Input queries report frame
 * by frame. Events are queued first and then consumed by the next engine.Frame, so those passed
 * together to the fixture's Frame belong to a single frame. Down and up queries describe changes
 * within that frame, while held queries describe the state at its end. The tests cover keys,
 * touches, mouse, focus, gamepads and text, then the defaults that Input gives with no system
 * attached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// Input frames driven by the engine, with events injected the way a device would deliver them.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { input.AttachTo(engine); }
  // Taken by value so that the events can be moved into the queue. An empty list still runs a
  // frame, which is how the tests let one-frame states expire.
  void Frame(std::vector<InputEvent> events = {}) {
    for (auto& e : events) input.Enqueue(std::move(e));
    engine.Frame(1.0f / 60.0f);
  }

  Engine engine;
  // Declared after the engine it attaches to, so it is destroyed first.
  InputSystem input;
};

TEST_F(InputTest, KeyDownHeldAndUpOverFrames) {
  // The three flags are the answers expected once the events have been consumed by one frame.
  struct Step {
    std::vector<InputEvent> events;
    bool down, held, up;
  };
  const InputEvent press = InputEvent::Key(Type::KeyDown, KeyCode::A);
  const InputEvent repeat = InputEvent::Key(Type::KeyDown, KeyCode::A, 0, true);
  const InputEvent release = InputEvent::Key(Type::KeyUp, KeyCode::A);
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Down and up are not opposites. A tap inside one frame sets both while held is false, and a
  // release followed by a press sets all three. A release with no earlier press sets none.
  const Case cases[] = {
      {"press, hold, release",
       {{{press}, true, true, false},
        {{}, false, true, false},
        {{release}, false, false, true},
        {{}, false, false, false}}},
      {"tap within one frame", {{{press, release}, true, false, true}, {{}, false, false, false}}},
      {"auto-repeat is not a new press",
       {{{press}, true, true, false}, {{repeat, repeat}, false, true, false}}},
      {"release of a key pressed elsewhere", {{{release}, false, false, false}}},
      {"release and press again in one frame",
       {{{press}, true, true, false}, {{release, press}, true, true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the cases end with the key still held, and the system is shared by all of them, so
    // the key is let go first.
    Frame({InputEvent::Key(Type::KeyUp, KeyCode::A)});  // start from a released key
    // An empty frame clears the key-up that the release may have caused, which would otherwise
    // show in the first step.
    Frame();
    int frame = 0;
    for (const auto& step : c.steps) {
      SCOPED_TRACE(frame++);
      Frame(step.events);
      EXPECT_EQ(Input::GetKeyDown(KeyCode::A), step.down);
      EXPECT_EQ(Input::GetKey(KeyCode::A), step.held);
      EXPECT_EQ(Input::GetKeyUp(KeyCode::A), step.up);
      EXPECT_FALSE(Input::GetKey(KeyCode::B));
    }
  }
}

TEST_F(InputTest, TwoFingersAreTrackedByTheirOwnIds) {
  Frame({InputEvent::Touch(Type::PointerDown, 7, {100, 100}),
         InputEvent::Touch(Type::PointerDown, 9, {500, 300})});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(500, 300));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  Frame({InputEvent::Touch(Type::PointerMove, 7, {110, 90}),
         InputEvent::Touch(Type::PointerMove, 7, {130, 95})});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Moves within a frame add up: from (100, 100) to the last position (130, 95) is (30, -5), and
  // the stop at (110, 90) does not show.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -5));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(0, 0));

  Frame({InputEvent::Touch(Type::PointerUp, 7, {130, 95})});
  ASSERT_EQ(Input::touchCount(), 2) << "a lifted finger is seen for the frame it lifts in";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // The remaining finger has moved from index 1 to index 0, so code that follows a finger must go
  // by fingerId, not by index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "touches are not the mouse";
}

TEST_F(InputTest, MouseIsOnePointerWhateverTheButton) {
  // Both presses carry the same pointer id; only the button number tells them apart.
  Frame({InputEvent::Pointer(Type::PointerDown, kMousePointerId, {10, 20}, 0),
         InputEvent::Pointer(Type::PointerDown, kMousePointerId, {10, 20}, 1)});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
  Frame({InputEvent::Pointer(Type::PointerMove, kMousePointerId, {40, 25}),
         InputEvent::Pointer(Type::PointerUp, kMousePointerId, {40, 25}, 0)});
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Releasing button 0 leaves button 1 held, so the buttons do not share one pressed state.
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 25));
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingHeld) {
  Frame({InputEvent::Key(Type::KeyDown, KeyCode::LeftArrow), InputEvent::Touch(Type::PointerDown, 3, {1, 1}),
         InputEvent::Pointer(Type::PointerDown, kMousePointerId, {5, 5}, 0)});
  // No release events are sent. The lost focus alone must produce the key-up, the button-up and
  // the cancelled touch.
  Frame({InputEvent::Window(Type::FocusLost)});
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Like a lifted finger, a cancelled touch stays listed for the frame in which it ends and is
  // gone in the next.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame({InputEvent::Window(Type::FocusGained)});
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, GamepadsKeepTheirOwnButtonsAndAxes) {
  InputEvent plugged;
  plugged.type = Type::GamepadConnected;
  plugged.gamepad = 4;
  Frame({plugged, InputEvent::Button(Type::GamepadButtonDown, 4, GamepadButton::A),
         InputEvent::Axis(4, GamepadAxis::LeftX, -0.75f), InputEvent::Axis(9, GamepadAxis::LeftX, 0.5f)});
  // Without a pad id the query covers the connected pads together; with one, as below, it asks
  // that pad alone.
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A, 4));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A, 9));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -0.75f) << "the stronger of the pads";
  Frame({InputEvent::Button(Type::GamepadButtonUp, 4, GamepadButton::A)});
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
  InputEvent gone;
  gone.type = Type::GamepadDisconnected;
  gone.gamepad = 4;
  // No centring event comes before the disconnect, so the -0.75 must vanish together with the pad.
  Frame({gone});
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f) << "pad 9 never connected, so has no axes";
}

// Records what the game's components see during Update.
class KeyWatcher : public Component {
 public:
  std::vector<bool> spaceDown;
  std::vector<std::size_t> eventCounts;

 protected:
  void Update() override {
    spaceDown.push_back(Input::GetKeyDown(KeyCode::Space));
    eventCounts.push_back(Input::events().size());
  }
};

TEST_F(InputTest, ComponentsSeeThisFramesInputAndTheEventsInOrder) {
  auto* watcher = GameObject::Create("watcher")->AddComponent<KeyWatcher>();
  Frame({InputEvent::Key(Type::KeyDown, KeyCode::Space), InputEvent::Text(Type::TextEditing, "かな"),
         InputEvent::Text(Type::TextInput, "仮名")});
  ASSERT_EQ(input.events().size(), 3u);
  EXPECT_EQ(input.events()[0].type, Type::KeyDown);
  EXPECT_EQ(input.events()[2].text, "仮名");
  // The editing event opened a composition earlier in the same frame, so the order in which the
  // events are handled matters here.
  EXPECT_TRUE(input.compositionText().empty()) << "committed text ends the composition";
  Frame({InputEvent::Window(Type::QuitRequested)});
  EXPECT_TRUE(Input::quitRequested());
  // Space is down in the first frame only: it is still held in the second, but that is no new
  // press.
  EXPECT_EQ(watcher->spaceDown, (std::vector<bool>{true, false}));
  // The event list is replaced each frame: three events, then only the quit request, not four.
  EXPECT_EQ(watcher->eventCounts, (std::vector<std::size_t>{3, 1}));
}

// With no system attached the queries fall back to defaults: nothing is pressed, but the focus
// counts as held. Earlier fixtures may have run in the same process, so this also needs Input to
// forget a system that has been destroyed.
TEST(InputWithoutSystem, NothingIsPressed) {
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::events().empty());
  EXPECT_TRUE(Input::hasFocus());
}

}  // namespace
}  // namespace engine
