// A covered area: while it has an owner, the owner is a rain-free volume of the weather.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class RainExclusion;
class VisBaseEntity_cl;

class RainBoxComponent : public GameplayComponent<RainBoxComponent, nullptr>
{
    V_DECLARE_TYPE(RainBoxComponent)

public:
    RainBoxComponent();
    void SetOwner(VisTypedEngineObject_cl* pOwner) override;

protected:
    ~RainBoxComponent() override;

private:
    // Not owned, and never read: only handed back to the weather, which knows whether it still
    // holds it.
    RainExclusion* m_pExclusion = nullptr;
    // Taken while the owner is whole: an owner on its way out is no entity any more.
    VisBaseEntity_cl* m_pExclusionOwner = nullptr;
};
