/*
 * Keeps the binding rows in lists reached by group and column, and finds which other row shares an
 * input. FindConflict rests on the two other searches: it goes through the row's own group without
 * the steering partner, then through the groups that can be active beside it. SetSteeringPair has
 * to run before a partner can be found.
 */
#include "game/ui/InputBindingRows.h"

#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"

namespace {

// The groups searched after a row's own one: those that can be active together with it. On foot
// and the vehicles share only the interaction actions.
const std::vector<int>& GroupsActiveWith(int iGroup)
{
    static const std::vector<int> withInteraction = {InputManager::GROUP_INTERACTION};
    static const std::vector<int> withAll = {InputManager::GROUP_MOVEMENT, InputManager::GROUP_CAR,
                                             InputManager::GROUP_STREETCAR, InputManager::GROUP_CABLECAR};
    // The interaction group is missing from withAll because FindConflict searches a row's own
    // group first. A movement row and a car row may therefore share a key, but neither may share
    // one with an interaction row.
    return iGroup == InputManager::GROUP_INTERACTION ? withAll : withInteraction;
}

} // namespace

InputControlElement& InputBindingRows::Add(const InputControlElement& element)
{
    List& list = GetList(element.group, element.column);
    // Each row has its own allocation, so the returned reference and the row pointer held by a
    // running capture stay valid when the list grows.
    list.push_back(std::make_unique<InputControlElement>(element));
    return *list.back();
}

void InputBindingRows::Clear()
{
    for (List& list : m_lists)
        list.clear();
}

void InputBindingRows::SetSteeringPair(int iLeft, int iRight)
{
    m_iSteerLeft = iLeft;
    m_iSteerRight = iRight;
}

InputControlElement* InputBindingRows::FindSteeringPartner(const InputControlElement& row)
{
    if (row.group != InputManager::GROUP_CAR || row.deviceType != InputAction::DEVICE_GAME_CONTROLLER ||
        m_iSteerLeft < 0 || m_iSteerRight < 0)
        return nullptr;
    // Stays -1 for a car row that does not steer; no row position equals it, so the search ends in
    // null.
    int partner = -1;
    if (row.row == m_iSteerLeft)
        partner = m_iSteerRight;
    else if (row.row == m_iSteerRight)
        partner = m_iSteerLeft;
    for (auto& other : GetList(row.group, row.column))
        if (other->row == partner)
            return other.get();
    return nullptr;
}

InputControlElement* InputBindingRows::FindBindingInGroup(const InputControlElement& row, int iGroup,
                                                          const InputControlElement* pExcluded)
{
    for (int column = 0; column < COLUMNS; ++column)
        for (auto& other : GetList(iGroup, column))
            if (other.get() != &row && other.get() != pExcluded && other->deviceType == row.deviceType &&
                other->code == row.code)
                return other.get();
    return nullptr;
}

InputControlElement* InputBindingRows::FindConflict(const InputControlElement& row)
{
    // Cleared rows all carry the same device and code, so without this check empty slots would
    // conflict with each other.
    if (row.deviceType == InputAction::DEVICE_NONE)
        return nullptr;
    if (InputControlElement* found = FindBindingInGroup(row, row.group, FindSteeringPartner(row)))
        return found;
    for (int group : GroupsActiveWith(row.group))
        if (InputControlElement* found = FindBindingInGroup(row, group))
            return found;
    return nullptr;
}
