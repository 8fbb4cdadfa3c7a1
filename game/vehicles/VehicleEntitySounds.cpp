// The road vehicle's sounds by type: a slot without a sound is skipped.
#include "game/vehicles/VehicleEntity.h"

#include "engine/sound/VSoundObject.h"

// A sound that is already playing runs on, so repeated calls do not cut it back to its beginning.
// The range check must come first because it guards the array index.
void VehicleEntity::PlaySound(int iSoundType)
{
    if (iSoundType < 0 || iSoundType >= SOUND_COUNT || !m_pSounds[size_t(iSoundType)])
        return;
    VSoundObject& sound = *m_pSounds[size_t(iSoundType)];
    if (!sound.IsPlaying())
        sound.PlayFromStart();
}

// Unlike PlaySound, this begins again from the start even while the sound is playing.
void VehicleEntity::RestartSound(int iSoundType)
{
    if (iSoundType >= 0 && iSoundType < SOUND_COUNT && m_pSounds[size_t(iSoundType)])
        m_pSounds[size_t(iSoundType)]->PlayFromStart();
}

void VehicleEntity::StopSound(int iSoundType)
{
    if (iSoundType >= 0 && iSoundType < SOUND_COUNT && m_pSounds[size_t(iSoundType)])
        m_pSounds[size_t(iSoundType)]->Stop();
}
