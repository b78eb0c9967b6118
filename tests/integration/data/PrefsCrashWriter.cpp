// Writes numbered preference changes into a store, saving after each one, and prints the number of every
// change once its save has returned. The crash test kills it at random moments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "tests/integration/data/PrefsCrashModel.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DIR FIRST COUNT\n", argv[0]);
    return 2;
  }
  platform::PreferenceStore store(argv[1]);
  const int first = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  for (int i = first; i < first + count; ++i) {
    for (const auto& write : mowrace::test::PrefsCrashModel::WritesOf(i)) {
      if (const auto* n = std::get_if<std::int32_t>(&write.value)) store.SetInt(write.key, *n);
      if (const auto* f = std::get_if<float>(&write.value)) store.SetFloat(write.key, *f);
      if (const auto* s = std::get_if<std::string>(&write.value)) store.SetString(write.key, *s);
    }
    if (!store.Save()) return 3;
    // Unbuffered, so every acknowledged number is in the pipe before the next write starts.
    std::string ack = std::to_string(i) + "\n";
    if (::write(STDOUT_FILENO, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 4;
  }
  return 0;
}
