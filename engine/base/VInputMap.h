// A table of game actions (triggers) and the controls bound to them: each trigger has a fixed
// number of alternative slots, each holding one device control (or, for an axis, a pair of
// opposite controls) with its options. Game code reads an action's value once or many times
// per frame; the devices' snapshots keep it stable.
#pragma once

#include <vector>

class VInputDevice;

struct VInputOptions
{
    bool m_bOnceOnKeyDown = false; // 1 only in the frame the control went down
    float m_fDeadZone = 0.0f;      // values below it read 0
};

struct VInputBinding
{
    VInputDevice* m_pDevice = nullptr; // null: the slot is free
    int m_iCode = -1;
    int m_iNegativeCode = -1; // axis mappings: the control that counts below 0; else -1
    VInputOptions m_options;
};

class VInputMap
{
public:
    // Negative sizes count as 0.
    VInputMap(int numTriggers, int numAlternatives);

    // Binds the control to the trigger's first free slot, or to the slot already holding it
    // (which takes the new options). The slot used; -1 for an out-of-range trigger or code, or
    // when every slot is taken.
    int MapTrigger(int trigger, VInputDevice& device, int code, const VInputOptions& options = {});
    // An axis: the positive control's value minus the negative one's, so it reads below 0 too
    // (mouse X is controls 37 and 39). Slots as for MapTrigger; the pair is one control.
    int MapTriggerAxis(int trigger, VInputDevice& device, int positiveCode, int negativeCode,
                       const VInputOptions& options = {});
    // Frees all of the trigger's slots.
    void UnmapTrigger(int trigger);
    // Null for a free slot or an out-of-range index.
    const VInputBinding* GetBinding(int trigger, int alternative) const;

    // The value of largest magnitude over the trigger's bound slots (the first of equals); 0 for
    // an out-of-range trigger.
    float GetTrigger(int trigger) const;

    int GetNumTriggers() const { return m_numTriggers; }
    int GetNumAlternatives() const { return m_numAlternatives; }

private:
    bool IsValidTrigger(int trigger) const { return trigger >= 0 && trigger < m_numTriggers; }
    VInputBinding* Slot(int trigger, int alternative);
    const VInputBinding* Slot(int trigger, int alternative) const;
    int FindSlotFor(int trigger, const VInputDevice& device, int code, int negativeCode) const;
    int Bind(int trigger, const VInputBinding& binding);
    static float BindingValue(const VInputBinding& binding);
    static float AxisValue(const VInputBinding& binding);

    int m_numTriggers;
    int m_numAlternatives;
    std::vector<VInputBinding> m_bindings; // trigger-major
};
