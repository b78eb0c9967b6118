// mowrace-editor: the track editor's command line. "--validate FILE" races the course in FILE headless
// with the autopilot and prints its lap times (exit 0) or why it cannot be raced (exit 1).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/course/CourseFormatError.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "game/tools/track_editor/TrackValidator.h"
#include "platform/install/AssetDirectory.h"

#ifndef MOWRACE_INSTALLED_ASSETS
#define MOWRACE_INSTALLED_ASSETS ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: mowrace-editor --validate FILE\n"
    "  --validate FILE  race the course file FILE with the autopilot; prints the lap times and exits 0,\n"
    "                   or prints why the course cannot be raced and exits 1\n"
    "  --help           this text\n";

int Validate(const std::string& file) {
  game::CourseFile course;
  try {
    course = game::track_editor::OpenCourse(file);
    // A course the editor could not open is not one it can offer for racing.
    (void)game::track_editor::ToPanel(course);
  } catch (const game::CourseFormatError& e) {
    std::printf("%s: cannot be raced: %s\n", file.c_str(), e.what());
    return 1;
  } catch (const game::track_editor::TrackEditorError& e) {
    std::printf("%s: cannot be raced: %s\n", file.c_str(), e.what());
    return 1;
  }
  const auto assets = platform::AssetDirectory::FindForThisProgram(MOWRACE_INSTALLED_ASSETS);
  if (!assets.found) {
    std::fprintf(stderr, "mowrace-editor: %s\n", assets.Problem().c_str());
    return 2;
  }
  engine::Engine engine;
  engine::Resources::SetRoot(*assets.found);
  const game::track_editor::Validation v = game::track_editor::ValidateCourse(course);
  std::printf("%s: %s", file.c_str(), game::track_editor::DescribeValidation(v).c_str());
  return v.raceable ? 0 : 1;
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
  std::fputs(kUsage, stderr);
  return 2;
}
