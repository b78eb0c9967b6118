#pragma once

namespace engine {
class GameObject;
}

namespace game {

struct TipsData;

// The tips are written for touch. A page about the controls also names the keys a desktop player uses,
// from its own text "<page text>_keys", on a line of its own under the description ("Body/Keys" of the
// tips view); pages without such a text, and full-picture pages, hide the line.
namespace TipsKeys {

void Show(engine::GameObject& tipsView, const TipsData& page);

}  // namespace TipsKeys

}  // namespace game
