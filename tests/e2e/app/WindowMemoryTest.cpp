#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "tests/e2e/app/AppProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using mowrace::test::AppProcess;

struct Stored {
  int x, y, width, height, fullscreen;
};

Stored ReadPlacement(const fs::path& profile) {
  platform::PlayerPrefs::Open(profile);
  const Stored s{platform::PlayerPrefs::GetInt("Window.X", -1), platform::PlayerPrefs::GetInt("Window.Y", -1),
                 platform::PlayerPrefs::GetInt("Window.Width", -1),
                 platform::PlayerPrefs::GetInt("Window.Height", -1),
                 platform::PlayerPrefs::GetInt("Window.Fullscreen", -1)};
  platform::PlayerPrefs::Close();
  return s;
}

void StorePlacement(const fs::path& profile, const Stored& s) {
  platform::PlayerPrefs::Open(profile);
  platform::PlayerPrefs::SetInt("Window.X", s.x);
  platform::PlayerPrefs::SetInt("Window.Y", s.y);
  platform::PlayerPrefs::SetInt("Window.Width", s.width);
  platform::PlayerPrefs::SetInt("Window.Height", s.height);
  platform::PlayerPrefs::SetInt("Window.Fullscreen", s.fullscreen);
  ASSERT_TRUE(platform::PlayerPrefs::Save());
  platform::PlayerPrefs::Close();
}

// The usable area of the first display, as the game reads it.
SDL_Rect UsableArea() {
  SDL_Rect area{0, 0, 0, 0};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_GetDisplayUsableBounds(0, &area);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return area;
}

bool Inside(const Stored& s, const SDL_Rect& area) {
  return s.x >= area.x && s.y >= area.y && s.x + s.width <= area.x + area.w &&
         s.y + s.height <= area.y + area.h;
}

// The game in a window on the test display (Xvfb in CI): a new profile opens a window that fits the
// display and remembers it; a remembered place that today's display cannot show (a monitor unplugged)
// is brought back onto it, and what the window ends with is remembered again.
TEST(WindowMemory, EachProfileOpensItsWindowWhereItWasLeftAsFarAsTheDisplayAllows) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    MOWRACE_SKIP_UNLESS_REQUIRED(
        "DISPLAY is not set: the game opens a real window (scripts/test.sh starts Xvfb)");
  const fs::path dir = mowrace::test::MakeTempDir("window-memory");
  const fs::path profile = dir / "profile";
  fs::create_directories(dir / "logs");
  AppProcess::Environment env = mowrace::test::CurrentEnvironment();
  env["MOWRACE_PROFILE_DIR"] = profile.string();
  env["XDG_CONFIG_HOME"] = (dir / "config").string();
  env["MOWRACE_EMBEDDED_PORT"] = std::to_string(mowrace::test::FreeLoopbackPort());
  env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  // The system's GL driver keeps allocations to the end of the process.
  env["ASAN_OPTIONS"] = "detect_leaks=0";
  const fs::path game = fs::absolute(mowrace::test::BuiltBinary("apps/mowrace/mowrace"));
  auto run = [&] {
    AppProcess app(game, {"--frames", "10"}, env, "/", dir / "logs");
    EXPECT_EQ(app.Wait(std::chrono::seconds(90)), 0) << app.Stderr();
  };

  const SDL_Rect area = UsableArea();
  ASSERT_GT(area.w, 0) << SDL_GetError();

  run();
  const Stored first = ReadPlacement(profile);
  EXPECT_EQ(first.fullscreen, 0);
  EXPECT_GT(first.width, 0);
  EXPECT_TRUE(Inside(first, area)) << first.x << "," << first.y << " " << first.width << "x" << first.height;

  StorePlacement(profile, {area.x + area.w + 1000, area.y - 400, area.w * 3, area.h * 4, 0});
  run();
  const Stored moved = ReadPlacement(profile);
  EXPECT_TRUE(Inside(moved, area)) << moved.x << "," << moved.y << " " << moved.width << "x" << moved.height;

  const Stored chosen{area.x + 40, area.y + 30, 600, 500, 0};
  StorePlacement(profile, chosen);
  run();
  const Stored kept = ReadPlacement(profile);
  EXPECT_EQ(kept.x, chosen.x);
  EXPECT_EQ(kept.y, chosen.y);
  EXPECT_EQ(kept.width, chosen.width);
  EXPECT_EQ(kept.height, chosen.height);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
