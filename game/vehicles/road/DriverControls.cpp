/*
 * Gathers the player's input of one frame into a fresh set of controls: the car group's action
 * values are copied by index, and the analogue pedals and steering are added only where an action
 * is bound to a controller axis.
 */
#include "game/vehicles/road/DriverControls.h"

#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/LinearAxisControl.h"

namespace {

// The controller axis bound to the car action, or null.
const LinearAxisControl* BoundAxis(int iAction)
{
    const InputAction* pAction = InputManager::Instance().GetAction(InputManager::GROUP_CAR, iAction);
    if (!pAction || !pAction->boundControl || !pAction->boundControl->IsAxis())
        return nullptr;
    // The IsAxis test above is what makes this unchecked cast valid.
    return static_cast<const LinearAxisControl*>(pAction->boundControl);
}

} // namespace

DriverControls DriverControls::FromPlayerInput()
{
    const InputManager& input = InputManager::Instance();
    DriverControls controls;
    for (int i = 0; i < CAR_ACTION_COUNT; ++i)
        controls.actions[static_cast<size_t>(i)] = input.GetActionValue(InputManager::GROUP_CAR, i);
    controls.resetPosition =
        input.GetActionValue(InputManager::GROUP_INTERACTION, INTERACTION_RESET_POSITION) != 0.0f;
    if (const LinearAxisControl* pThrottle = BoundAxis(CAR_THROTTLE))
        controls.throttlePedal = pThrottle->pedalValue;
    if (const LinearAxisControl* pBrake = BoundAxis(CAR_BRAKE))
        controls.brakePedal = pBrake->pedalValue;
    // One axis steers both ways: the left action's when it has a controller control, else the right's.
    const InputAction* pLeft = input.GetAction(InputManager::GROUP_CAR, CAR_STEER_LEFT);
    // If the left action has a control that is not an axis, the right one is not tried and
    // steering stays 0.
    if (const LinearAxisControl* pWheel =
            BoundAxis(pLeft && pLeft->boundControl ? CAR_STEER_LEFT : CAR_STEER_RIGHT))
        controls.steering = pWheel->value;
    return controls;
}
