// Plays one sequence of a model: its current time moves by speed times the frame time (a
// negative speed plays it backwards) and stays within the sequence; a control that reaches the
// end it plays towards stops there. Play goes on from the current time.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisModel_cl.h"

class VisAnimSequence_cl;

class VisVertexAnimControl_cl : public VRefCounter
{
public:
    static constexpr int FLAGS_NONE = 0;

    // The model keeps the sequence, so the control holds the model.
    VisVertexAnimControl_cl(VisModel_cl& model, const VisAnimSequence_cl& sequence, int iFlags, float fSpeed,
                            float fWeight);

    const VisAnimSequence_cl& GetSequence() const { return *m_pSequence; }
    float GetSequenceLength() const;
    int GetFlags() const { return m_iFlags; }
    float GetWeight() const { return m_fWeight; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

    float GetCurrentSequenceTime() const { return m_fTime; }
    // Held within 0 and the length.
    void SetCurrentSequenceTime(float fTime);
    // The current time over the length: 0 at the start, 1 at the end; 0 for a sequence without length.
    float GetCurrentSequencePosition() const;

    bool IsPlaying() const { return m_bPlaying; }
    void Play() { m_bPlaying = true; }
    void Stop() { m_bPlaying = false; }
    // One frame of a playing control.
    void Advance(float fTimeDelta);

private:
    VSmartPtr<VisModel_cl> m_spModel;
    const VisAnimSequence_cl* m_pSequence;
    int m_iFlags;
    float m_fSpeed;
    float m_fWeight;
    float m_fTime = 0.0f;
    bool m_bPlaying = true;
};
