/*
 * Translates hand-filled SDL events into engine input events and checks the conventions that
 * change on the way. Translate returns false for an event that is to be dropped; otherwise the
 * result is read from `out`, which the calls within a test reuse.
 */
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
  // Too large for 32 bits, so an id narrowed on the way would not compare equal.
  e.tfinger.fingerId = 1234567890123;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.0f;  // the top edge
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(out.type, Type::PointerDown);
  EXPECT_EQ(out.pointerKind, PointerKind::Touch);
  EXPECT_EQ(out.pointerId, 1234567890123);
  // SDL measures y downwards from the top, the engine upwards, so 0 becomes the full height while
  // x is a quarter of the width.
  EXPECT_GT(out.position.y, out.position.x) << "the top edge is the largest y";

  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks mouse events that it makes up from touches with this id; passing them on would
  // report one finger twice.
  mouse.button.which = SDL_TOUCH_MOUSEID;
  mouse.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(pump.Translate(mouse, out));
  mouse.button.which = 0;
  mouse.button.button = SDL_BUTTON_RIGHT;
  ASSERT_TRUE(pump.Translate(mouse, out));
  EXPECT_EQ(out.pointerId, kMousePointerId);
  // SDL numbers the right button 3; the engine's number for it is 1.
  EXPECT_EQ(out.button, 1);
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
  // The engine's stick axis points up, so full deflection downwards, 32767, becomes -1.
  EXPECT_FLOAT_EQ(out.axisValue, -1.0f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(pump.Translate(quit, out));
  EXPECT_EQ(out.type, Type::QuitRequested);
}

}  // namespace
}  // namespace engine
