#include "apps/mowrace/Options.h"

#include <charconv>

namespace app {

const char* UsageText() {
  return "usage: mowrace [--headless] [--frames N] [--screenshot FILE.png] [--profile NAME]\n"
         "               [--race TrackNNNN [--autopilot]] [--fullscreen]\n"
         "  --headless       no window and no sound; fixed frame step on a virtual clock\n"
         "  --frames N       exit after N frames\n"
         "  --screenshot F   write the last frame drawn to F (PNG)\n"
         "  --profile NAME   keep a separate player, so two windows can race each other\n"
         "  --race TRACK     start the race on TRACK (e.g. Track0001) straight away, not the title\n"
         "  --autopilot      with --headless --race: let the autopilot drive and print the times\n";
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
      if (v->empty() || v->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                            std::string::npos) {
        error = "--profile takes a plain name of letters, digits, '-' and '_'";
        return std::nullopt;
      }
      options.profile = *v;
    } else if (arg == "--race") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      options.race = *v;
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (options.autopilot && (options.race.empty() || !options.headless)) {
    error = "--autopilot needs --headless and --race TRACK";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
