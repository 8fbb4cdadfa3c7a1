/*
 * Plays one sequence of a model at a time and cross-fades from the old one to the new. Init has to
 * come first: it builds the controls in the order of the model's sequences and turns the table's
 * names into pointers to those sequences. SetState then finds the control by the sequence's index,
 * rewinds it unless it is still fading, asks GetBlendTime how long the change takes and hands both
 * to the mixer. Before Init, SetState returns false and there is no active sequence.
 */
#include "engine/core/VTransitionStateMachine.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"

V_IMPLEMENT_TYPE(VTransitionStateMachine, IVObjectComponent)

VTransitionStateMachine::VTransitionStateMachine() = default;

VTransitionStateMachine::~VTransitionStateMachine() = default;

bool VTransitionStateMachine::Init(VisBaseEntity_cl* pEntity, VTransitionTable* pTable)
{
    VisModel_cl* pModel = pEntity ? pEntity->GetMesh() : nullptr;
    if (!pModel) {
        VMessageLog::Warning("An animation state machine needs an entity with a model; it plays nothing");
        return false;
    }
    m_spModel = pModel;
    m_spTable = pTable;
    // Every Init makes a new mixer, so an entity that was given an earlier one has to be given
    // this one.
    m_spMixer = new VisAnimConfig_cl;
    m_spMixer->SetMotionNode(pModel->GetRootNode());
    // A plain pointer into m_controls, so it is reset before the controls it may point to are let
    // go.
    m_pActive = nullptr;
    m_controls.clear();
    // One control per sequence in the same order; ControlOf relies on equal indices.
    for (const VisAnimSequence_cl& sequence : pModel->GetSequences())
        m_controls.emplace_back(
            new VisVertexAnimControl_cl(*pModel, sequence, VisVertexAnimControl_cl::FLAG_LOOP, 1.0f, 0.0f));
    m_transitions.clear();
    m_fDefaultBlendTime = pTable ? pTable->GetDefaultBlendTime() : VTransitionTable::DEFAULT_BLEND_TIME;
    if (!pTable)
        return true;
    for (const VTransitionTable::Transition& entry : pTable->GetTransitions()) {
        Transition transition{nullptr, nullptr, entry.blendTime};
        // Both ends must resolve. An unknown 'from' stops the test before 'to' is looked up, so a
        // pair with two unknown names gives one warning.
        if (ResolveSequence(entry.from, transition.from) && ResolveSequence(entry.to, transition.to))
            m_transitions.push_back(transition);
    }
    return true;
}

bool VTransitionStateMachine::ResolveSequence(const std::string& sName,
                                              const VisAnimSequence_cl*& pSequence) const
{
    // An open end counts as resolved and leaves the caller's null in place, which GetBlendTime
    // reads as any sequence.
    if (sName.empty())
        return true;
    pSequence = m_spModel->GetSequence(sName.c_str());
    if (pSequence)
        return true;
    VMessageLog::Warning(
        "Transition table '%s' names the sequence '%s', which model '%s' lacks; the pair is left out",
        m_spTable->GetFileName().c_str(), sName.c_str(), m_spModel->GetFileName().c_str());
    return false;
}

VisVertexAnimControl_cl* VTransitionStateMachine::ControlOf(const VisAnimSequence_cl* pSequence) const
{
    if (!m_spModel || !pSequence)
        return nullptr;
    const std::vector<VisAnimSequence_cl>& sequences = m_spModel->GetSequences();
    // A sequence of another model would give an index outside m_controls. The test for empty comes
    // first because front and back need an element.
    if (sequences.empty() || pSequence < &sequences.front() || pSequence > &sequences.back())
        return nullptr;
    return m_controls[size_t(pSequence - &sequences.front())].GetPtr();
}

bool VTransitionStateMachine::SetState(const VisAnimSequence_cl* pSequence)
{
    VisVertexAnimControl_cl* pControl = ControlOf(pSequence);
    if (!pControl)
        return false;
    // Asking again for the running state does not restart it, so a caller may repeat the request
    // every frame.
    if (pControl == m_pActive)
        return true;
    // A control outside the mixer has weight 0; one still fading out goes on from where it is.
    if (pControl->GetWeight() <= 0.0f) {
        // The loop bit is set again because it may have been cleared through GetActiveControl
        // during an earlier run.
        pControl->SetFlags(pControl->GetFlags() | VisVertexAnimControl_cl::FLAG_LOOP);
        // Played backwards, a sequence begins at its end: at speed -1 and a length of 2 s it
        // starts from 2 s.
        pControl->SetCurrentSequenceTime(pControl->GetSpeed() < 0.0f ? pControl->GetSequenceLength() : 0.0f);
        pControl->Play();
    }
    // Read before m_pActive is overwritten, since the old sequence is one end of the pair. The
    // first state has nothing to blend from and appears at once.
    const float fBlendTime = m_pActive ? GetBlendTime(&m_pActive->GetSequence(), pSequence) : 0.0f;
    m_pActive = pControl;
    m_spMixer->BlendTo(pControl, fBlendTime);
    return true;
}

bool VTransitionStateMachine::SetState(const char* szSequence)
{
    const VisAnimSequence_cl* pSequence = m_spModel ? m_spModel->GetSequence(szSequence) : nullptr;
    if (!pSequence) {
        VMessageLog::Warning("Animation state '%s' is not a sequence of model '%s'; the state stays",
                             szSequence ? szSequence : "", m_spModel ? m_spModel->GetFileName().c_str() : "");
        return false;
    }
    return SetState(pSequence);
}

const VisAnimSequence_cl* VTransitionStateMachine::GetActiveSequence() const
{
    return m_pActive ? &m_pActive->GetSequence() : nullptr;
}

const char* VTransitionStateMachine::GetStateName() const
{
    return m_pActive ? m_pActive->GetSequence().GetName().c_str() : "";
}

bool VTransitionStateMachine::IsFinished() const
{
    return m_pActive && m_pActive->IsFinished();
}

float VTransitionStateMachine::GetBlendTime(const VisAnimSequence_cl* pFrom,
                                            const VisAnimSequence_cl* pTo) const
{
    // Naming both ends fits best, then naming the old one, then the new one; among pairs that
    // fit equally the first wins.
    int iBest = -1;
    float fTime = m_fDefaultBlendTime;
    for (const Transition& transition : m_transitions) {
        if ((transition.from && transition.from != pFrom) || (transition.to && transition.to != pTo))
            continue;
        // Both ends named score 3, the old one alone 2, the new one alone 1. For walk to run, a
        // pair (any, run) of 0.5 s scores 1 and a later (walk, any) of 0.3 s scores 2, so the
        // result is 0.3 s.
        const int iFit = (transition.from ? 2 : 0) + (transition.to ? 1 : 0);
        if (iFit > iBest) {
            iBest = iFit;
            fTime = transition.blendTime;
        }
    }
    return fTime;
}

bool VTransitionStateMachine::CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const
{
    if (!IVObjectComponent::CanAttachToObject(pObject, sError))
        return false;
    if (pObject->IsOfType(&VisBaseEntity_cl::s_Type))
        return true;
    sError = "An animation state machine can only be added to entities.";
    return false;
}
