#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlEventPump.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// SDL events made by hand: the translation needs no window or display.
class SdlEventPumpTest : public ::testing::Test {
 protected:
  SdlEventPump pump;
  InputEvent out;
};

TEST_F(SdlEventPumpTest, FingersKeepSdlsIdAndTouchMadeMiceAreDropped) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 1234567890123;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.0f;  // the top edge
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(out.type, Type::PointerDown);
  EXPECT_EQ(out.pointerKind, PointerKind::Touch);
  EXPECT_EQ(out.pointerId, 1234567890123);
  EXPECT_GT(out.position.y, out.position.x) << "the top edge is the largest y";

  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.which = SDL_TOUCH_MOUSEID;
  mouse.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(pump.Translate(mouse, out));
  mouse.button.which = 0;
  mouse.button.button = SDL_BUTTON_RIGHT;
  ASSERT_TRUE(pump.Translate(mouse, out));
  EXPECT_EQ(out.pointerId, kMousePointerId);
  EXPECT_EQ(out.button, 1);
}

// The wheel scrolls what is under the pointer: it is where a move to the same spot would be.
TEST_F(SdlEventPumpTest, TheWheelCarriesThePointersPlace) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 900;
  move.motion.y = 500;
  ASSERT_TRUE(pump.Translate(move, out));
  const glm::vec2 at = out.position;

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1.0f;
  wheel.wheel.mouseX = 900;
  wheel.wheel.mouseY = 500;
  ASSERT_TRUE(pump.Translate(wheel, out));
  EXPECT_EQ(out.type, Type::Wheel);
  EXPECT_EQ(out.position, at);
  EXPECT_NE(out.position, glm::vec2(0.0f));
  EXPECT_EQ(out.delta.y, -1.0f);
}

TEST_F(SdlEventPumpTest, KeysControllersAndQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  key.key.repeat = 1;
  ASSERT_TRUE(pump.Translate(key, out));
  EXPECT_EQ(out.key, KeyCode::Escape);
  EXPECT_TRUE(out.repeat);

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 3;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = 32767;  // SDL: stick pushed down
  ASSERT_TRUE(pump.Translate(axis, out));
  EXPECT_EQ(out.gamepad, 3);
  EXPECT_FLOAT_EQ(out.axisValue, -1.0f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(pump.Translate(quit, out));
  EXPECT_EQ(out.type, Type::QuitRequested);
}

}  // namespace
}  // namespace engine
