// Plays one sequence of a model: its current time moves by speed times the frame time (a
// negative speed plays it backwards) and stays within the sequence; a control that reaches the
// end it plays towards stops there, unless it loops and starts again from the other end. Play
// goes on from the current time.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisModel_cl.h"

class VisAnimSequence_cl;

class VisVertexAnimControl_cl : public VRefCounter
{
public:
    static constexpr int FLAGS_NONE = 0;
    static constexpr int FLAG_LOOP = 0x1;

    // The model keeps the sequence, so the control holds the model.
    VisVertexAnimControl_cl(VisModel_cl& model, const VisAnimSequence_cl& sequence, int iFlags, float fSpeed,
                            float fWeight);

    const VisAnimSequence_cl& GetSequence() const { return *m_pSequence; }
    float GetSequenceLength() const;
    int GetFlags() const { return m_iFlags; }
    void SetFlags(int iFlags) { m_iFlags = iFlags; }
    bool IsLooped() const { return (m_iFlags & FLAG_LOOP) != 0; }
    // How much of the pose it gives beside the configuration's other controls.
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float fWeight) { m_fWeight = fWeight; }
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
    // A control that does not loop and stands at the end it plays towards.
    bool IsFinished() const;
    // One frame of a playing control.
    void Advance(float fTimeDelta);
    // What the last Advance played: from this time, through the sequence's end this many times
    // (negative backwards), to the current time. A frame that did not play reads (current, 0).
    float GetStepStartTime() const { return m_fStepStart; }
    int GetStepWraps() const { return m_iStepWraps; }

private:
    VSmartPtr<VisModel_cl> m_spModel;
    const VisAnimSequence_cl* m_pSequence;
    int m_iFlags;
    float m_fSpeed;
    float m_fWeight;
    float m_fTime = 0.0f;
    float m_fStepStart = 0.0f;
    int m_iStepWraps = 0;
    bool m_bPlaying = true;
};
