#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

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
  // The engine's stick axis points up, so full deflection downwards, 32767, becomes -1.
  EXPECT_FLOAT_EQ(out.axisValue, -1.0f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(pump.Translate(quit, out));
  EXPECT_EQ(out.type, Type::QuitRequested);
}

// SDL's virtual joystick stands in for a real pad: plugged in, it is opened as a game controller, and its
// buttons, d-pad and stick arrive in engine terms; pulled out, it is closed.
TEST(SdlEventPumpPad, AVirtualPadIsOpenedAndItsButtonsDpadAndStickArrive) {
  SdlEventPump pump;
  ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "mowrace test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  std::vector<InputEvent> seen;
  auto pump_events = [&] {
    SDL_Event e;
    InputEvent out;
    for (int frame = 0; frame < 5; ++frame) {
      SDL_JoystickUpdate();
      while (SDL_PollEvent(&e) != 0) {
        if (pump.Translate(e, out)) seen.push_back(out);
        out = InputEvent{};
      }
    }
  };
  pump_events();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().type, Type::GamepadConnected);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(seen.front().gamepad);
  ASSERT_NE(joystick, nullptr);

  struct Press {
    SDL_GameControllerButton sdl;
    GamepadButton ours;
  };
  for (const Press p :
       {Press{SDL_CONTROLLER_BUTTON_A, GamepadButton::A}, Press{SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        Press{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
        Press{SDL_CONTROLLER_BUTTON_START, GamepadButton::Start}}) {
    seen.clear();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, p.sdl, SDL_PRESSED), 0) << SDL_GetError();
    pump_events();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, p.sdl, SDL_RELEASED), 0);
    pump_events();
    ASSERT_EQ(seen.size(), 2u) << static_cast<int>(p.sdl);
    EXPECT_EQ(seen[0].type, Type::GamepadButtonDown);
    EXPECT_EQ(seen[0].gamepadButton, p.ours);
    EXPECT_EQ(seen[1].type, Type::GamepadButtonUp);
  }

  seen.clear();
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768), 0);
  pump_events();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().type, Type::GamepadAxisMotion);
  EXPECT_EQ(seen.back().gamepadAxis, GamepadAxis::LeftX);
  EXPECT_FLOAT_EQ(seen.back().axisValue, -1.0f);

  seen.clear();
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  pump_events();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().type, Type::GamepadDisconnected);
}

// A pad SDL does not know gets its mapping from the community database file the player keeps in the
// game's config folder (or names in MOWRACE_GAMECONTROLLERDB).
TEST(SdlEventPumpPad, TheControllerDatabaseFileAddsItsMappings) {
  const auto folder = std::filesystem::temp_directory_path() / "mowrace-pad-db";
  std::filesystem::create_directories(folder);
  const auto file = folder / "gamecontrollerdb.txt";
  const char* guid = "03000000aabb0000ccdd000000000000";
  std::ofstream(file) << "# test pad\n"
                      << guid << ",Mowrace Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
  setenv("MOWRACE_GAMECONTROLLERDB", file.c_str(), 1);
  {
    SdlEventPump pump;
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr) << SDL_GetError();
    EXPECT_NE(std::string(mapping).find("Mowrace Test Pad"), std::string::npos) << mapping;
    SDL_free(mapping);
  }
  unsetenv("MOWRACE_GAMECONTROLLERDB");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
