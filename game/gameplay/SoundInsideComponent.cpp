/*
 * Registers the type and exchanges the kind of room and its outside factor. The m_bInside flag is
 * not stored, since it only describes the current frame.
 */
#include "game/gameplay/SoundInsideComponent.h"

V_IMPLEMENT_TYPE(SoundInsideComponent, IVObjectComponent)

V_BEGIN_VARTABLE(SoundInsideComponent)
V_VARIABLE_ENUM(m_eType, "SOUND_INSIDE_APPARTEMENT,SOUND_INSIDE_VEHICLE", "SOUND_INSIDE_APPARTEMENT",
                "The type of the sound inside")
V_VARIABLE(m_fOutsideFactor, "0.0", "The factor of the outside sound")
V_END_VARTABLE(SoundInsideComponent)

SoundInsideComponent::SoundInsideComponent() = default;
SoundInsideComponent::~SoundInsideComponent() = default;

void SoundInsideComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_eType);
    ar.Exchange(m_fOutsideFactor);
}
