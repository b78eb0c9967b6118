#pragma once

#include <cstdint>

namespace game {

// How far the first-start tutorial has got; ordered, compared as numbers.
enum class TutorialProgress : std::int32_t {
  None = 0,
  Prologue = 1000100,
  FirstIntro = 1000110,
  FirstCourse = 1000120,
  GetBronzeLicense = 1000200,
  LetsPlaySilver = 1000210,
};

}  // namespace game
