/*
 * Holds the one shared settings object, built on first use.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

}  // namespace engine
