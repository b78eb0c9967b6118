#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/share/Clipboard.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

TEST(ClipboardTest, TextRoundTripsThroughTheDesktopClipboard) {
  platform::SdlClipboard clipboard;
  EXPECT_FALSE(clipboard.SetText("before video")) << "no clipboard without SDL's video subsystem";
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::string message =
      "Ann finished 芝生コース in 01:02:345!\nhttps://share.test/c?user_id=42&track_id=3";
  EXPECT_TRUE(clipboard.SetText(message));
  EXPECT_EQ(clipboard.GetText(), std::optional<std::string>(message));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
