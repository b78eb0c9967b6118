// mowrace-editor: the track editor. With no arguments (or a course FILE) it opens the editor's window;
// "--validate FILE" races the course in FILE headless with the autopilot and prints its lap times
// (exit 0) or why it cannot be raced (exit 1). A course in the player's courses folder keeps that
// verdict beside it, and the game offers only courses whose verdict says they can be raced.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Window.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameUIRegistry.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/MyCourses.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "game/tools/track_editor/TrackEditorView.h"
#include "game/tools/track_editor/TrackValidator.h"
#include "platform/install/AssetDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"
#include "sim/course/CourseFormatError.h"

#ifndef MOWRACE_INSTALLED_ASSETS
#define MOWRACE_INSTALLED_ASSETS ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: mowrace-editor [FILE] [--screenshot PNG --frames N]\n"
    "       mowrace-editor --validate FILE\n"
    "  FILE             a course file to open in the editor's window\n"
    "  --validate FILE  race the course file FILE with the autopilot; prints the lap times and exits 0,\n"
    "                   or prints why the course cannot be raced and exits 1\n"
    "  --screenshot PNG after N frames (--frames), write the window to PNG and close\n"
    "  --help           this text\n";

std::optional<std::filesystem::path> FindAssets() {
  const auto assets = platform::AssetDirectory::FindForThisProgram(MOWRACE_INSTALLED_ASSETS);
  if (!assets.found) {
    std::fprintf(stderr, "mowrace-editor: %s\n", assets.Problem().c_str());
    return std::nullopt;
  }
  return *assets.found;
}

// A course of the player's courses folder keeps the verdict of its check, for the game to read.
void KeepVerdict(const std::string& file, const game::track_editor::Validation& v) {
  std::error_code ec;
  const auto folder = std::filesystem::weakly_canonical(game::MyCourses::Directory(), ec);
  const auto path = std::filesystem::weakly_canonical(file, ec);
  if (ec || path.parent_path() != folder) return;
  game::MyCourses::Verdict verdict;
  verdict.raceable = v.raceable;
  verdict.reason = v.reason;
  float best = 0.0f;
  for (float lap : v.lapTimes)
    if (lap > 0.0f && (best == 0.0f || lap < best)) best = lap;
  verdict.lapTime = v.cutAll ? v.total : best;
  std::string error;
  if (!game::MyCourses::SaveVerdict(path, verdict, error))
    std::fprintf(stderr, "mowrace-editor: the verdict was not kept: %s\n", error.c_str());
}

// Text from the course file (or its name) as it may reach a terminal: line ends stay, any other
// control byte, a NUL, a C1 control or a byte that is not UTF-8 is shown as \xNN, so a file cannot
// move the cursor, recolour or clear the screen of whoever checks it.
std::string ForTerminal(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = n > 0 && i + n <= text.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (ok && n == 1) ok = c == '\n' || (c >= 0x20 && c != 0x7F);
    if (ok && n == 2)
      ok = !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);  // U+0080 to U+009F
    if (!ok) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

int Validate(const std::string& file) {
  game::CourseFile course;
  try {
    course = game::track_editor::OpenCourse(file);
    // A course the editor could not open is not one it can offer for racing.
    (void)game::track_editor::ToPanel(course);
  } catch (const game::CourseFormatError& e) {
    std::printf("%s: cannot be raced: %s\n", ForTerminal(file).c_str(), ForTerminal(e.what()).c_str());
    return 1;
  } catch (const game::track_editor::TrackEditorError& e) {
    std::printf("%s: cannot be raced: %s\n", ForTerminal(file).c_str(), ForTerminal(e.what()).c_str());
    return 1;
  }
  const auto assets = FindAssets();
  if (!assets) return 2;
  engine::Engine engine;
  engine::Resources::SetRoot(*assets);
  const game::track_editor::Validation v = game::track_editor::ValidateCourse(course);
  std::printf("%s: %s", ForTerminal(file).c_str(),
              ForTerminal(game::track_editor::DescribeValidation(v)).c_str());
  KeepVerdict(file, v);
  return v.raceable ? 0 : 1;
}

struct WindowOptions {
  std::optional<std::filesystem::path> file;
  std::string screenshot;
  int frames = 0;
};

double RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

int RunWindow(const WindowOptions& options) {
  const auto assets = FindAssets();
  if (!assets) return 2;
  engine::Resources::SetRoot(*assets);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::fprintf(stderr, "mowrace-editor: no display to open the editor on (DISPLAY is not set).\n");
    return 2;
  }
  // The player's settings give the editor the game's language; the editor never writes them.
  platform::PlayerPrefs::Open(platform::ProfileDirectory::Resolve(std::nullopt));
  engine::Engine engine;
  game::GameRuntime::Config config;
  config.windowed = true;
  std::unique_ptr<game::GameRuntime> runtime;
  try {
    runtime = std::make_unique<game::GameRuntime>(engine, config);
  } catch (const engine::WindowError& e) {
    std::fprintf(stderr, "mowrace-editor: cannot open the window (%s)\n", e.what());
    return 2;
  }
  game::GameUIRegistry::RegisterAll();
  game::track_editor::RegisterTrackEditorView();
  game::DataManager::Instance().Load();
  auto* view =
      game::UIViewManager::Instance().AddView<game::track_editor::TrackEditorView>("trackEditorView", false);
  if (view == nullptr) {
    std::fprintf(stderr, "mowrace-editor: the editor's layout could not be loaded\n");
    return 2;
  }
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  view->Init(ec ? std::filesystem::path("mowrace-editor") : self, options.file);
  double last = RealSeconds();
  for (int i = 0; options.frames == 0 || i < options.frames; ++i) {
    const double now = RealSeconds();
    const float dt = static_cast<float>(std::min(now - last, 0.1));
    last = now;
    if (!runtime->Frame(dt)) break;
  }
  if (!options.screenshot.empty() && !runtime->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "mowrace-editor: could not write the screenshot to %s\n",
                 options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 2 && args[0] == "--validate") {
    try {
      return Validate(args[1]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mowrace-editor: %s\n", e.what());
      return 2;
    }
  }
  WindowOptions window;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--screenshot" && i + 1 < args.size()) {
      window.screenshot = args[++i];
    } else if (args[i] == "--frames" && i + 1 < args.size()) {
      window.frames = std::max(1, std::atoi(args[++i].c_str()));
    } else if (!args[i].empty() && args[i][0] != '-' && !window.file) {
      window.file = args[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!window.screenshot.empty() && window.frames == 0) window.frames = 30;
  try {
    return RunWindow(window);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace-editor: %s\n", e.what());
    return 2;
  }
}
