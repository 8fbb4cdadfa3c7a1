// A place of the city the player discovers by coming near it; discovered places can be reached
// by quick trip.
#pragma once

#include "engine/core/IVObjectComponent.h"

class LocationComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(LocationComponent)

public:
    LocationComponent();

    void SetOwner(VisTypedEngineObject_cl* pOwner) override;

    unsigned int m_iID = 0;
    bool m_bAllowedQuickTrip = false;
    bool m_bDiscovered = false;

protected:
    ~LocationComponent() override;
};
