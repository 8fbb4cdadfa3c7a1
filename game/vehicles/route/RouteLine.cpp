/*
 * Looks up a line's switch positions by route number and applies them to the network;
 * ApplySwitchStates goes through GetSwitchStates, so a bad number sets nothing.
 */
#include "game/vehicles/route/RouteLine.h"

#include "engine/base/VMessageLog.h"
#include "game/vehicles/route/RouteSystem.h"

void RouteLine::ApplySwitchStates(int route) const
{
    for (const SwitchState& entry : GetSwitchStates(route))
        if (RouteSwitch* pSwitch = system->GetSwitch(entry.id))
            pSwitch->SetState(entry.state);
}

const std::vector<SwitchState>& RouteLine::GetSwitchStates(int route) const
{
    if (route >= 0 && route < ROUTE_COUNT)
        return switchStates[route];
    if (!m_bWarnedOfRoute)
        VMessageLog::Warning("Route system file - line \"%s\" has no route %d: %s", name.c_str(), route,
                             system ? system->path.c_str() : "");
    m_bWarnedOfRoute = true;
    // Static because a reference to it is returned and has to outlive the call.
    static const std::vector<SwitchState> none;
    return none;
}
