#pragma once

#include <optional>

#include "engine/render/Window.h"

namespace app {

// The game window's size, place and full-screen state, kept in the player's preference store so each
// profile opens its window where that player left it. Read after the store is open; nothing when the
// player has never closed a window (or what is stored is not a window).
std::optional<engine::WindowPlacement> RememberedWindowPlacement();
void RememberWindowPlacement(const engine::WindowPlacement& placement);

}  // namespace app
