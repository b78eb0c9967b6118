#pragma once

#include <string>
#include <vector>

#include "platform/prefs/PreferenceValue.h"

namespace mowrace::test {

// The writes of the crash writer, numbered from 0. Write i always sets an int, and every few writes a
// long text and a float as well, so a single save rewrites a file of several kilobytes. The expected
// store after the first n writes can be rebuilt from n alone.
struct PrefsCrashModel {
  static constexpr int kIntKeys = 50;
  static constexpr int kTextKeys = 7;
  static constexpr int kFloatKeys = 4;

  struct Write {
    std::string key;
    platform::PreferenceValue value;
  };

  static std::vector<Write> WritesOf(int i) {
    std::vector<Write> writes;
    writes.push_back({"k" + std::to_string(i % kIntKeys), static_cast<std::int32_t>(i)});
    if (i % 3 == 0) {
      std::string text = "write " + std::to_string(i) + ":";
      text.append(static_cast<std::size_t>(500 + (i * 37) % 2000), static_cast<char>('a' + i % 26));
      writes.push_back({"s" + std::to_string(i % kTextKeys), text});
    }
    if (i % 5 == 0)
      writes.push_back({"f" + std::to_string(i % kFloatKeys), static_cast<float>(i) * 0.5f + 0.1f});
    return writes;
  }

  // The store after writes 0 … count-1.
  static platform::PreferenceMap After(int count) {
    platform::PreferenceMap state;
    for (int i = 0; i < count; ++i) {
      for (Write& w : WritesOf(i)) state[w.key] = std::move(w.value);
    }
    return state;
  }
};

}  // namespace mowrace::test
