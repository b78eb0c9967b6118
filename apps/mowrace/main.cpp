/*
 * Parses the arguments and maps the outcome to an exit code: 2 for a bad argument, 0 for help,
 * otherwise whatever RunGame returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "apps/mowrace/GameApp.h"
#include "apps/mowrace/Options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "mowrace: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  return app::RunGame(*options);
}
