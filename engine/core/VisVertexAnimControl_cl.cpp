/*
 * Moves a play position through one sequence, a frame at a time. Advance notes where the step
 * began and how often it wrapped, then loops, stops at an end or simply moves on; setting the time
 * directly leaves those step values alone.
 */
#include "engine/core/VisVertexAnimControl_cl.h"

#include "engine/core/VisAnimSequence_cl.h"

#include <algorithm>
#include <cmath>

VisVertexAnimControl_cl::VisVertexAnimControl_cl(VisModel_cl& model, const VisAnimSequence_cl& sequence,
                                                 int iFlags, float fSpeed, float fWeight)
    : m_spModel(&model), m_pSequence(&sequence), m_iFlags(iFlags), m_fSpeed(fSpeed), m_fWeight(fWeight)
{
}

float VisVertexAnimControl_cl::GetSequenceLength() const
{
    return m_pSequence->GetLength();
}

void VisVertexAnimControl_cl::SetCurrentSequenceTime(float fTime)
{
    m_fTime = std::isfinite(fTime) ? std::clamp(fTime, 0.0f, GetSequenceLength()) : 0.0f;
}

float VisVertexAnimControl_cl::GetCurrentSequencePosition() const
{
    const float fLength = GetSequenceLength();
    return fLength > 0.0f ? m_fTime / fLength : 0.0f;
}

bool VisVertexAnimControl_cl::IsFinished() const
{
    if (IsLooped())
        return false;
    // A speed of 0 counts as forwards.
    return m_fSpeed >= 0.0f ? m_fTime >= GetSequenceLength() : m_fTime <= 0.0f;
}

void VisVertexAnimControl_cl::Advance(float fTimeDelta)
{
    m_fStepStart = m_fTime;
    m_iStepWraps = 0;
    if (!m_bPlaying)
        return;
    const float fLength = GetSequenceLength();
    const float fTime = m_fTime + m_fSpeed * fTimeDelta;
    if (IsLooped() && fLength > 0.0f && std::isfinite(fTime)) {
        // floor serves both directions: with length 2, time 2.5 gives 1 turn and 0.5 left, and
        // -0.5 gives -1 turn and 1.5 left.
        const float fTurns = std::floor(fTime / fLength);
        // Clamped first, since converting an out-of-range float to int is undefined.
        m_iStepWraps = int(std::clamp(fTurns, -1e6f, 1e6f));
        // Rounding can leave the remainder a hair short of either end.
        m_fTime = std::clamp(fTime - fTurns * fLength, 0.0f, fLength);
    } else if (m_fSpeed > 0.0f && fTime >= fLength) {
        m_fTime = fLength;
        m_bPlaying = false;
    } else if (m_fSpeed < 0.0f && fTime <= 0.0f) {
        m_fTime = 0.0f;
        m_bPlaying = false;
    } else {
        SetCurrentSequenceTime(fTime);
    }
}
