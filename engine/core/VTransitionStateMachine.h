// An entity's animation state machine, kept as one of its components: the state is one sequence
// of the entity's model, played by its own control; a change of state blends from the old
// sequence to the new one in the time the model's transition table gives. Its transition mixer
// is the animation configuration the entity plays, with the model's root node as motion node,
// so a walk moves the entity by the root's motion instead of walking off in the pose.
#pragma once

#include "engine/core/IVObjectComponent.h"
#include "engine/core/VTransitionTable.h"
#include "engine/core/VisAnimConfig_cl.h"

#include <vector>

class VisAnimSequence_cl;
class VisBaseEntity_cl;
class VisModel_cl;
class VisVertexAnimControl_cl;

class VTransitionStateMachine : public IVObjectComponent
{
    V_DECLARE_TYPE(VTransitionStateMachine)

public:
    VTransitionStateMachine();

    // Makes a control for each of the entity's model's sequences and reads the table's pairs
    // against them (a name the model lacks is warned about and left out). False, with a warning,
    // for no entity or an entity without a model. A null table blends everything in the default.
    bool Init(VisBaseEntity_cl* pEntity, VTransitionTable* pTable);
    bool IsInitialized() const { return m_spModel != nullptr; }
    // What the entity is to play (VisBaseEntity_cl::SetAnimConfig); null before Init.
    VisAnimConfig_cl* GetTransitionMixer() const { return m_spMixer.GetPtr(); }

    // The new state starts from its beginning (unless it is still fading out), looping, and
    // blends in; the state it has already changes nothing. False for a sequence of another model
    // or null, and, with a warning, for a name the model lacks; the state then stays.
    bool SetState(const VisAnimSequence_cl* pSequence);
    bool SetState(const char* szSequence);
    // The state's sequence and control (its FLAG_LOOP is the loop bit); null before the first state.
    const VisAnimSequence_cl* GetActiveSequence() const;
    VisVertexAnimControl_cl* GetActiveControl() const { return m_pActive; }
    // "" before the first state.
    const char* GetStateName() const;
    bool IsBlending() const { return m_spMixer && m_spMixer->IsBlending(); }
    // The state does not loop and has played to its end.
    bool IsFinished() const;
    // The blend time from one sequence to another: the table's pair naming both, else the one
    // naming the old, else the new, else the default.
    float GetBlendTime(const VisAnimSequence_cl* pFrom, const VisAnimSequence_cl* pTo) const;

    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;

protected:
    ~VTransitionStateMachine() override;

private:
    struct Transition
    {
        const VisAnimSequence_cl* from; // null for any
        const VisAnimSequence_cl* to;   // null for any
        float blendTime;
    };

    bool ResolveSequence(const std::string& sName, const VisAnimSequence_cl*& pSequence) const;
    VisVertexAnimControl_cl* ControlOf(const VisAnimSequence_cl* pSequence) const;

    VSmartPtr<VisModel_cl> m_spModel;
    VSmartPtr<VTransitionTable> m_spTable;
    VSmartPtr<VisAnimConfig_cl> m_spMixer;
    std::vector<VSmartPtr<VisVertexAnimControl_cl>> m_controls; // one per sequence of the model
    std::vector<Transition> m_transitions;
    float m_fDefaultBlendTime = VTransitionTable::DEFAULT_BLEND_TIME;
    VisVertexAnimControl_cl* m_pActive = nullptr;
};
