#include "game/vehicles/route/RouteLine.h"

#include "game/vehicles/route/RouteSystem.h"

void RouteLine::ApplySwitchStates(int route) const
{
    for (const SwitchState& entry : switchStates[route])
        if (RouteSwitch* pSwitch = system->GetSwitch(entry.id))
            pSwitch->SetState(entry.state);
}
