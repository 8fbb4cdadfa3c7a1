// The road vehicle's sounds by type: a slot without a sound is skipped.
#include "game/vehicles/road/VehicleEntity.h"

#include "engine/sound/VSoundObject.h"
#include "game/vehicles/components/VehicleComponent.h"

// Gives null for a type out of range as well as for an empty slot, so callers test only the
// pointer. The range is checked before the cast, which would turn -1 into a huge index.
VSoundObject* VehicleEntity::SoundOfType(int iSoundType) const
{
    return iSoundType >= 0 && iSoundType < SOUND_COUNT ? m_pSounds[size_t(iSoundType)].GetPtr() : nullptr;
}

// Leaves a sound that is already playing alone, so repeated calls do not cut it short;
// RestartSound begins again regardless.
void VehicleEntity::PlaySound(int iSoundType)
{
    VSoundObject* pSound = SoundOfType(iSoundType);
    if (pSound && !pSound->IsPlaying())
        pSound->PlayFromStart();
}

void VehicleEntity::RestartSound(int iSoundType)
{
    if (VSoundObject* pSound = SoundOfType(iSoundType))
        pSound->PlayFromStart();
}

void VehicleEntity::StopSound(int iSoundType)
{
    if (VSoundObject* pSound = SoundOfType(iSoundType))
        pSound->Stop();
}

void VehicleEntity::UpdateSounds()
{
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        pComponent->FollowEffectSounds();
}
