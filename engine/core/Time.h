#pragma once

namespace engine {

// Frame and fixed-step timing. Game time is scaled by timeScale; unscaled and real time are not.
struct TimeState {
  double time = 0.0;  // scaled seconds since start
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtime = 0.0;  // seconds since start on the engine's clock (virtual when headless)
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside FixedUpdate these read the fixed step, as physics code expects.
  static float deltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float fixedDeltaTime();
  static float fixedTime();
  static double realtimeSinceStartup();
  static int frameCount();
  static float timeScale();
  static void setTimeScale(float scale);
};

}  // namespace engine
