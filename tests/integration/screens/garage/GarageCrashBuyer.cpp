// The buyer the garage's kill test runs and kills: it makes the garage's paid changes one after another
// in the store of the folder it is given (14 attachments, 5 tuning steps, one message save) and prints
// the number of each change once its save has returned, then waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "game/screens/garage/GarageLedger.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/integration/screens/garage/GarageCrashProgram.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::PlayerPrefs::Open(std::filesystem::path(argv[1]));
  using mowrace::test::GarageCrashProgram;
  // Ready: the store is open and the first change comes next.
  std::printf("-1\n");
  std::fflush(stdout);
  for (int step = 0; step < GarageCrashProgram::kSteps; ++step) {
    GarageCrashProgram::Apply(step);
    std::printf("%d\n", step);
    std::fflush(stdout);
    // A breath between the changes, so that random kills spread over the whole program; most still
    // land inside a save, which is most of the time spent.
    ::usleep(300);
  }
  for (;;) ::pause();
}
