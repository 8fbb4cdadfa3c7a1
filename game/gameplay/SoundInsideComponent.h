// A trigger box that is a room for the ambient sound mix: inside it the outside sound is
// turned down.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class SoundInsideComponent : public GameplayComponent<SoundInsideComponent, &ComponentManager::m_SoundInsides>
{
    V_DECLARE_TYPE(SoundInsideComponent)
    V_DECLARE_VARTABLE

public:
    enum InsideType
    {
        SOUND_INSIDE_APPARTEMENT = 0,
        SOUND_INSIDE_VEHICLE = 1
    };

    SoundInsideComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_eType = SOUND_INSIDE_APPARTEMENT;
    float m_fOutsideFactor = 0.0f;

    // Runtime
    bool m_bInside = false; // the player is inside the box, as of this frame

protected:
    ~SoundInsideComponent() override;
};
