#pragma once

namespace engine {

// The easing curves the screens use (Penner's equations), on t in [0, 1].
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutElastic, OutElastic, OutBack, InOutSine };

float Evaluate(Ease ease, float t);

}  // namespace engine
