// The switch of the accident scenes with its id: the accident timer sets it active, the
// component manager shows the first accident of that id while it is.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class AccidentActivatorComponent
    : public GameplayComponent<AccidentActivatorComponent, &ComponentManager::m_AccidentActivators>
{
    V_DECLARE_TYPE(AccidentActivatorComponent)
    V_DECLARE_VARTABLE

public:
    AccidentActivatorComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iID = -1;

    // Runtime
    bool m_bActive = false; // set by the accident timer only

protected:
    ~AccidentActivatorComponent() override;
};
