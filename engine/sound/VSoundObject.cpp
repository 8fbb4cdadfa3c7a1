/*
 * Holds the state of one sound as plain values and advances it by the frame time without touching
 * the device. The manager reads that state after Advance and passes it on, so a Play or Stop is
 * heard from the next update. Once the sound has left the manager, Play and PlayFromStart do
 * nothing.
 */
#include "engine/sound/VSoundObject.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/sound/VSoundManager.h"

#include <algorithm>
#include <cmath>

VSoundObject::VSoundObject(VSoundManager* pManager, VSoundResource* pResource, int iFlags, int iPriority)
    : m_pManager(pManager), m_spResource(pResource), m_iFlags(iFlags), m_iPriority(iPriority),
      m_fVolume(pResource->GetDefaultVolume())
{
}

void VSoundObject::Play()
{
    if (IsDisposed() || m_bPlaying)
        return;
    m_bPlaying = m_bHasPlayed = true;
    m_fPlayPosition = 0.0f;
}

void VSoundObject::PlayFromStart()
{
    if (IsDisposed())
        return;
    // The source of a playing sound is already playing, so the manager needs this flag to know it
    // must begin again.
    m_bRestartOnDevice = m_bPlaying;
    m_bPlaying = m_bHasPlayed = true;
    m_fPlayPosition = 0.0f;
}

void VSoundObject::Stop()
{
    m_bPlaying = false;
    m_fPlayPosition = 0.0f;
    m_fFadeSpeed = 0.0f;
    m_bStopAfterFade = false;
}

void VSoundObject::SetVolume(float fVolume)
{
    if (!std::isnan(fVolume))
        m_fVolume = std::clamp(fVolume, 0.0f, 1.0f);
}

void VSoundObject::SetPitch(float fPitch)
{
    if (fPitch > 0.0f && std::isfinite(fPitch))
        m_fPitch = fPitch;
}

void VSoundObject::SetPosition(const float position[3])
{
    std::copy_n(position, 3, m_vPosition);
    m_bPositional = true;
}

void VSoundObject::AttachToEntity(VisBaseEntity_cl* pEntity, const float localPosition[3])
{
    m_followed = VisEntityHandle(pEntity);
    std::copy_n(localPosition, 3, m_vLocalPosition);
    m_bPositional = true;
    FollowEntity();
}

void VSoundObject::FollowEntity()
{
    const VisBaseEntity_cl* pEntity = m_followed.Get();
    if (!pEntity)
        return;
    const float* p = pEntity->GetPosition();
    const VisMatrix3x3& r = pEntity->GetRotationMatrix();
    for (int row = 0; row < 3; ++row)
        m_vPosition[row] = p[row] + r.m[row][0] * m_vLocalPosition[0] + r.m[row][1] * m_vLocalPosition[1] +
                           r.m[row][2] * m_vLocalPosition[2];
}

void VSoundObject::SetFadeDistances(float fMin, float fMax)
{
    // With 500 and 200 both become 500, an empty range that the device plays without distance
    // fading. NaN falls back to the first argument of max.
    m_fFadeMin = std::max(0.0f, fMin);
    m_fFadeMax = std::max(m_fFadeMin, fMax);
}

void VSoundObject::FadeIn(float fSeconds)
{
    Play();
    FadeFromTo(0.0f, fSeconds, 1.0f);
}

void VSoundObject::FadeOut(float fSeconds)
{
    FadeFromTo(m_fFade, fSeconds, 0.0f);
    // Set after FadeFromTo, which clears it. A fade that jumped to its end has no speed left for
    // AdvanceFade to finish, so the sound stops here instead.
    m_bStopAfterFade = true;
    if (!IsFading())
        Stop();
}

void VSoundObject::FadeFromTo(float fFrom, float fSeconds, float fTo)
{
    if (std::isnan(fFrom) || std::isnan(fTo))
        return;
    m_fFade = std::clamp(fFrom, 0.0f, 1.0f);
    m_fFadeTarget = std::clamp(fTo, 0.0f, 1.0f);
    m_bStopAfterFade = false;
    // The negated test also catches NaN. Otherwise, from 0 to 1 in 2 seconds gives a speed of 0.5.
    if (!(fSeconds > 0.0f) || m_fFade == m_fFadeTarget) {
        m_fFade = m_fFadeTarget;
        m_fFadeSpeed = 0.0f;
        return;
    }
    m_fFadeSpeed = (m_fFadeTarget - m_fFade) / fSeconds;
}

void VSoundObject::Dispose()
{
    // This may release the last reference, so nothing after it may touch the object.
    if (m_pManager)
        m_pManager->RemoveInstance(this);
}

void VSoundObject::AdvanceFade(float fTimeDifference)
{
    if (!IsFading())
        return;
    m_fFade += m_fFadeSpeed * fTimeDifference;
    const bool reached = m_fFadeSpeed > 0.0f ? m_fFade >= m_fFadeTarget : m_fFade <= m_fFadeTarget;
    if (!reached)
        return;
    m_fFade = m_fFadeTarget;
    m_fFadeSpeed = 0.0f;
    if (m_bStopAfterFade)
        Stop();
}

bool VSoundObject::Advance(float fTimeDifference, bool bGroupPaused)
{
    if (!m_bPlaying || bGroupPaused || !(fTimeDifference > 0.0f))
        return false;
    AdvanceFade(fTimeDifference);
    // The fade may just have stopped the sound; going on would move its rewound clock.
    if (!m_bPlaying)
        return false;
    const float duration = m_spResource->GetDuration();
    m_fPlayPosition += fTimeDifference * m_fPitch;
    if (m_fPlayPosition < duration)
        return false;
    if (IsLooped() && duration > 0.0f) {
        // At a duration of 3 seconds, 3.2 wraps to 0.2, and a long frame may skip several rounds.
        // An empty file never gets here and ends like a one-shot.
        m_fPlayPosition = std::fmod(m_fPlayPosition, duration);
        return false;
    }
    Stop();
    return true;
}
