#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below this element (and touches on it) to its rectangle; the viewport of a scroll view.
class RectMask : public Component {};

}  // namespace engine
