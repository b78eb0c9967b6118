#include "apps/mowrace/Options.h"

#include <charconv>

#include "platform/links/IncomingLink.h"

namespace app {

const char* UsageText() {
  return "usage: mowrace [--headless] [--frames N] [--screenshot FILE.png] [--profile NAME]\n"
         "               [--race TrackNNNN [--autopilot]] [--fullscreen] [--size WxH] [--stats]\n"
         "               [--single-instance] [LINK]\n"
         "  --headless       no window and no sound; fixed frame step on a virtual clock\n"
         "  --frames N       exit after N frames\n"
         "  --screenshot F   write the last frame drawn to F (PNG)\n"
         "  --profile NAME   keep a separate player, so two windows can race each other\n"
         "  --race TRACK     start the race on TRACK (e.g. Track0001, or MyCourse_NAME for a course of the\n"
         "                   track editor) straight away, not the title\n"
         "  --size WxH       open the window W by H pixels (e.g. 720x1280), not where it was left last time\n"
         "  --autopilot      with --headless --race: let the autopilot drive and print the times\n"
         "  --stats          print the frame time, the worst frame of the last seconds and the draw calls\n"
         "                   once a second (F3 shows them over the game at any time)\n"
         "  --single-instance  a scripted run (--headless, --frames) takes part in the hand-over below\n"
         "  LINK             a mowrace:// link to open, e.g. 'mowrace://challenge?user_id=1&track_id=3'.\n"
         "                   When the game is already running, the link (or, with none, a request to come\n"
         "                   to the front) is handed to it and this copy ends.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--autopilot") {
      options.autopilot = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      int n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
        error = "--frames needs a whole number of frames, got '" + *v + "'";
        return std::nullopt;
      }
      options.frames = n;
    } else if (arg == "--screenshot") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      options.screenshot = *v;
    } else if (arg == "--profile") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      // The profile becomes a folder name: keep it to a plain name.
      if (v->empty() ||
          v->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
              std::string::npos) {
        error = "--profile takes a plain name of letters, digits, '-' and '_'";
        return std::nullopt;
      }
      options.profile = *v;
    } else if (arg == "--size") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      const std::size_t x = v->find('x');
      int w = 0, h = 0;
      const char* begin = v->data();
      const char* end = v->data() + v->size();
      const bool ok = x != std::string::npos && std::from_chars(begin, begin + x, w).ptr == begin + x &&
                      std::from_chars(begin + x + 1, end, h).ptr == end && w > 0 && h > 0 && w <= 16384 &&
                      h <= 16384;
      if (!ok) {
        error = "--size needs WIDTHxHEIGHT in pixels, e.g. 720x1280, got '" + *v + "'";
        return std::nullopt;
      }
      options.size = std::pair{w, h};
    } else if (arg == "--race") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      options.race = *v;
    } else if (arg == "--single-instance") {
      options.singleInstance = true;
    } else if (platform::IncomingLink::HasOurScheme(arg)) {
      if (!options.link.empty()) {
        error = "only one link can be opened at a time";
        return std::nullopt;
      }
      options.link = arg;
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (options.autopilot && (options.race.empty() || !options.headless)) {
    error = "--autopilot needs --headless and --race TRACK";
    return std::nullopt;
  }
  if (options.autopilot && !options.link.empty()) {
    error = "--autopilot runs no links";
    return std::nullopt;
  }
  return options;
}

bool IsSingleInstance(const Options& options) {
  if (options.autopilot) return false;
  return options.singleInstance || (!options.headless && !options.frames);
}

}  // namespace app
