#pragma once

#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A name or message plate that floats over a mower on screen: a rounded backdrop with one line of text,
// created hidden under `parent`. Its text is outside text (a player's name, a race message): shown as
// typed, never read as markup.
engine::Text* MakePlateLabel(engine::GameObject* parent, const char* name, float fontSize,
                             glm::vec4 backdrop);

}  // namespace game
