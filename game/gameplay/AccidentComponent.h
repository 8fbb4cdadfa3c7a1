// A crashed-car scene prepared in the city, hidden until its activator with the same id
// is switched on by the accident timer.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class AccidentComponent : public GameplayComponent<AccidentComponent, &ComponentManager::m_Accidents>
{
    V_DECLARE_TYPE(AccidentComponent)
    V_DECLARE_VARTABLE

public:
    AccidentComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);
    // Shows or hides the owner entity and its child entities.
    void SetActive(bool bActive);

    int m_iID = -1;

    // Runtime
    bool m_bShown = false;       // the state last set
    bool m_bInitialised = false; // switched off once the owner was ready

protected:
    ~AccidentComponent() override;
};
