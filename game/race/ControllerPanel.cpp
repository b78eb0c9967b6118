/*
 * Translates pointer events into mower inputs. Handle works out which control the pointer is over
 * by comparing object names, then calls the mower's matching method. Each steering side also
 * remembers the finger dragging it and where that drag began, so two thumbs can steer
 * independently. Init has to supply a mower first; until then events are ignored.
 */
#include "game/race/ControllerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/mower/LawnMower.h"
#include "game/race/BoostButton.h"

namespace game {

// References that are already set are kept; only the empty ones are looked up.
void ControllerPanel::Bind(engine::LayoutBinder& b) {
  if (steeringLeftPanel == nullptr)
    steeringLeftPanel = b.RequireIn<engine::Image>(gameObject(), "InputLeftRect", "Image");
  if (steeringRightPanel == nullptr)
    steeringRightPanel = b.RequireIn<engine::Image>(gameObject(), "InputRightRect", "Image");
  if (accelButton == nullptr) accelButton = b.RequireIn<engine::Image>(gameObject(), "AccBtn", "Image");
  if (canvasGroup == nullptr) canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (boostButton == nullptr)
    boostButton = b.RequireIn<BoostButton>(gameObject(), "AccBtn/Gauge", "BoostButton");
}

void ControllerPanel::Init(int uiType, LawnMower* m) {
  mower = m;
  if (accelButton != nullptr) accelButton->gameObject()->SetActive(uiType == 1);
}

void ControllerPanel::Handle(Event event, const engine::PointerEventData& e) {
  LawnMower* m = mower.get();
  if (m == nullptr) return;
  // A drag ends with the finger wherever it was lifted, over the other area or over nothing: the side
  // that finger held is freed by its id, or that side would stay dead for the rest of the race.
  if (event == Event::EndDrag) {
    // The two sides are tested separately, and this happens before the target check below because
    // a finger lifted over nothing has no target.
    if (steeringRightFingerIndex == e.pointerId) {
      m->ReleaseRightSteering();
      steeringRightFingerIndex = EMPTY;
    }
    if (steeringLeftFingerIndex == e.pointerId) {
      m->ReleaseLeftSteering();
      steeringLeftFingerIndex = EMPTY;
    }
    return;
  }
  const engine::GameObject* target = e.pointerEnter;
  if (target == nullptr) return;
  // The three controls need distinct names, since a shared name would resolve to the first match
  // in the order accelerator, right, left.
  const std::string& name = target->name();
  const bool isAccel = accelButton != nullptr && name == accelButton->gameObject()->name();
  const bool isRight = steeringRightPanel != nullptr && name == steeringRightPanel->gameObject()->name();
  const bool isLeft = steeringLeftPanel != nullptr && name == steeringLeftPanel->gameObject()->name();
  switch (event) {
    case Event::Down:
      if (isAccel) {
        m->PushAccel();
        if (boostButton != nullptr) boostButton->Set(0.0f);
      } else if (isRight) {
        m->SteeringRight();
      } else if (isLeft) {
        m->SteeringLeft();
      }
      break;
    case Event::Up:
    case Event::Exit:
      // Sliding off a control counts as lifting the finger. The finger's id stays recorded until
      // its drag ends.
      if (isAccel)
        m->ReleaseAccel();
      else if (isRight)
        m->ReleaseRightSteering();
      else if (isLeft)
        m->ReleaseLeftSteering();
      break;
    case Event::BeginDrag:
      // A side already held by a finger ignores a second one, so its start position cannot jump
      // mid-drag.
      if (isRight && steeringRightFingerIndex == EMPTY) {
        m->BeginDrift();
        startRightPosition = e.position;
        steeringRightFingerIndex = e.pointerId;
      } else if (isLeft && steeringLeftFingerIndex == EMPTY) {
        m->BeginDrift();
        startLeftPosition = e.position;
        steeringLeftFingerIndex = e.pointerId;
      }
      break;
    case Event::Drag:
      if (isRight && steeringRightFingerIndex == e.pointerId) {
        const float dx = e.position.x - startRightPosition.x;
        // Only a drag to the right of its start tightens a right turn: from 300 to 325 passes 25,
        // while 300 to 290 is ignored.
        if (dx >= 0.0f) m->PushRightSteering(dx);
      } else if (isLeft && steeringLeftFingerIndex == e.pointerId) {
        const float dx = e.position.x - startLeftPosition.x;
        // Mirrored for the left, so the value passed is zero or negative; the mower compares its
        // absolute size.
        if (dx <= 0.0f) m->PushLeftSteering(dx);
      }
      break;
    case Event::EndDrag:
      break;
  }
}

}  // namespace game
