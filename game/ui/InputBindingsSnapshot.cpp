/*
 * Copies the two bindings of each action by value but keeps plain pointers to the action and its
 * controller control. Restore writes back into those same objects, so they have to outlive the
 * snapshot. The constructor takes the copy, which means the snapshot must be created before the
 * first change.
 */
#include "game/ui/InputBindingsSnapshot.h"

#include "game/core/input/GameController.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/JoystickControl.h"

InputBindingsSnapshot::InputBindingsSnapshot()
{
    const InputManager& input = InputManager::Instance();
    for (const auto& group : input.actions)
        for (const auto& action : group)
            m_actions.push_back({action.get(), action->control1, action->control2, action->boundControl});
    m_fMouseX = input.mouseSensitivityX;
    m_fMouseY = input.mouseSensitivityY;
    m_fMouseZ = input.mouseSensitivityZ;
    m_iMouseFlags = input.mouseFlags;
    m_fWheelThreshold = input.wheelThreshold;
}

void InputBindingsSnapshot::Restore() const
{
    InputManager& input = InputManager::Instance();
    for (const Action& kept : m_actions) {
        if (kept.action->boundControl)
            kept.action->boundControl->boundAction = nullptr;
        kept.action->control1 = kept.control1;
        kept.action->control2 = kept.control2;
        kept.action->boundControl = kept.boundControl;
        if (kept.boundControl)
            kept.boundControl->boundAction = kept.action;
    }
    input.mouseSensitivityX = m_fMouseX;
    input.mouseSensitivityY = m_fMouseY;
    input.mouseSensitivityZ = m_fMouseZ;
    input.mouseFlags = m_iMouseFlags;
    input.wheelThreshold = m_fWheelThreshold;
    // Comes after the loop and the settings above, so that the maps are built from the restored
    // bindings.
    input.BuildInputMaps();
    if (input.gameController)
        input.gameController->UpdateDeadZones();
}
