/*
 * Holds one input map per action group and answers queries for an action's value. Init builds the
 * maps before it registers for events, and DeInit deregisters before it frees them, so the maps
 * exist for as long as the registration lasts.
 */
#include "game/core/InputManager.h"

#include "engine/base/VInputMap.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/ui/InterfaceManager.h"

namespace {

const VEventSet& Events()
{
    static const VEventSet events{
        &VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnKeyDown,          &VisEngineEvents::OnKeyUp,
        &VisEngineEvents::OnMouseButtonDown,  &VisEngineEvents::OnMouseButtonUp};
    return events;
}

} // namespace

InputManager& InputManager::Instance()
{
    static InputManager manager;
    return manager;
}

void InputManager::Init()
{
    inputMode = 0;
    for (int g = 0; g < GROUP_COUNT; ++g)
        m_groupMaps[g] = std::make_unique<VInputMap>(GROUP_SIZES[g], 1);
    Events().Register(this);
}

void InputManager::DeInit()
{
    Events().Deregister(this);
    for (auto& map : m_groupMaps)
        map.reset();
}

void InputManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}

VInputMap* InputManager::GetGroupMap(int iGroup) const
{
    // Also null for a valid group before Init and after DeInit, when the pointers are empty.
    return iGroup >= 0 && iGroup < GROUP_COUNT ? m_groupMaps[iGroup].get() : nullptr;
}

float InputManager::GetActionValue(int iGroup, int iIndex) const
{
    const VInputMap* map = GetGroupMap(iGroup);
    // The map test must come first: a non-null map proves that iGroup is a valid index into
    // GROUP_SIZES. Group 3 has 12 actions, so 11 is its last index.
    if (!map || iIndex < 0 || iIndex >= GROUP_SIZES[iGroup])
        return 0.0f;
    if (inputMode != 0 || InterfaceManager::Instance().m_bMenuOpen)
        return 0.0f;
    return map->GetTrigger(iIndex);
}
