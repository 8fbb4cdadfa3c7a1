/*
 * Binds device controls to numbered triggers and works out a trigger's value from the devices'
 * snapshots. The map calls go through Bind, which picks a slot in one flat table and overwrites
 * it. GetTrigger walks the trigger's slots, has BindingValue or AxisValue apply the options, and
 * keeps the strongest result. Bindings hold plain device pointers, so a device must outlive its
 * bindings or be unmapped first.
 */
#include "engine/base/VInputMap.h"

#include "engine/base/VInputDevice.h"

#include <algorithm>
#include <cmath>

namespace {

// The first test matters when the dead zone is 0: a resting value of 0 would pass the second one
// alone.
bool IsDown(float value, float deadZone)
{
    return value > 0.0f && value >= deadZone;
}

} // namespace

// The counts are clamped before the table is sized from them, so a negative size gives an empty
// table instead of a huge one.
VInputMap::VInputMap(int numTriggers, int numAlternatives)
    : m_numTriggers(std::max(numTriggers, 0)), m_numAlternatives(std::max(numAlternatives, 0)),
      m_bindings(static_cast<size_t>(m_numTriggers) * static_cast<size_t>(m_numAlternatives))
{
}

int VInputMap::MapTrigger(int trigger, VInputDevice& device, int code, const VInputOptions& options)
{
    if (!VInputDevice::IsValidCode(code))
        return -1;
    // The -1 marks a single control; BindingValue tests it to choose between the two ways of
    // reading.
    return Bind(trigger, VInputBinding{&device, code, -1, options});
}

int VInputMap::MapTriggerAxis(int trigger, VInputDevice& device, int positiveCode, int negativeCode,
                              const VInputOptions& options)
{
    // Both codes are checked, since a negative second code would make the binding read as a single
    // control.
    if (!VInputDevice::IsValidCode(positiveCode) || !VInputDevice::IsValidCode(negativeCode))
        return -1;
    return Bind(trigger, VInputBinding{&device, positiveCode, negativeCode, options});
}

int VInputMap::Bind(int trigger, const VInputBinding& binding)
{
    // Checked before FindSlotFor, because Slot indexes the table without any range check of its
    // own.
    if (!IsValidTrigger(trigger))
        return -1;
    const int alternative =
        FindSlotFor(trigger, *binding.m_pDevice, binding.m_iCode, binding.m_iNegativeCode);
    if (alternative < 0)
        return -1;
    *Slot(trigger, alternative) = binding;
    return alternative;
}

void VInputMap::UnmapTrigger(int trigger)
{
    if (!IsValidTrigger(trigger))
        return;
    for (int alternative = 0; alternative < m_numAlternatives; ++alternative)
        *Slot(trigger, alternative) = VInputBinding{};
}

const VInputBinding* VInputMap::GetBinding(int trigger, int alternative) const
{
    if (!IsValidTrigger(trigger) || alternative < 0 || alternative >= m_numAlternatives)
        return nullptr;
    // The pointer leads into the table itself, so a later mapping or unmapping of this slot
    // changes what the caller sees.
    const VInputBinding* pBinding = Slot(trigger, alternative);
    return pBinding->m_pDevice ? pBinding : nullptr;
}

float VInputMap::GetTrigger(int trigger) const
{
    if (!IsValidTrigger(trigger))
        return 0.0f;
    float value = 0.0f;
    for (int alternative = 0; alternative < m_numAlternatives; ++alternative) {
        const VInputBinding* pBinding = Slot(trigger, alternative);
        if (!pBinding->m_pDevice)
            continue;
        const float bindingValue = BindingValue(*pBinding);
        // Magnitudes are compared but the signed value is kept: 0.5 and -0.8 give -0.8.
        if (std::fabs(bindingValue) > std::fabs(value))
            value = bindingValue;
    }
    return value;
}

VInputBinding* VInputMap::Slot(int trigger, int alternative)
{
    // With 4 alternatives, trigger 2 and alternative 1 land at index 2 * 4 + 1 = 9.
    return &m_bindings[static_cast<size_t>(trigger * m_numAlternatives + alternative)];
}

const VInputBinding* VInputMap::Slot(int trigger, int alternative) const
{
    return &m_bindings[static_cast<size_t>(trigger * m_numAlternatives + alternative)];
}

// The slot already holding this control, else the first free one, else -1.
int VInputMap::FindSlotFor(int trigger, const VInputDevice& device, int code, int negativeCode) const
{
    int firstFree = -1;
    for (int alternative = 0; alternative < m_numAlternatives; ++alternative) {
        const VInputBinding* pBinding = Slot(trigger, alternative);
        // Options are left out of the match, so binding a control again replaces them in place. A
        // pair with its two codes swapped counts as a different control.
        if (pBinding->m_pDevice == &device && pBinding->m_iCode == code &&
            pBinding->m_iNegativeCode == negativeCode)
            return alternative;
        if (!pBinding->m_pDevice && firstFree < 0)
            firstFree = alternative;
    }
    return firstFree;
}

float VInputMap::BindingValue(const VInputBinding& binding)
{
    if (binding.m_iNegativeCode >= 0)
        return AxisValue(binding);
    const float deadZone = binding.m_options.m_fDeadZone;
    const float current = binding.m_pDevice->GetControlValue(binding.m_iCode);
    // The edge is measured at the dead zone, not at 0: with a dead zone of 0.5, going from 0.3 to
    // 0.7 gives 1, and staying at 0.7 gives 0 in the next frame.
    if (binding.m_options.m_bOnceOnKeyDown) {
        const float previous = binding.m_pDevice->GetPreviousValue(binding.m_iCode);
        return (IsDown(current, deadZone) && !IsDown(previous, deadZone)) ? 1.0f : 0.0f;
    }
    // A value equal to the dead zone passes, and what passes is not rescaled: with 0.25, a reading
    // of 0.2 gives 0 and 0.3 stays 0.3.
    return current < deadZone ? 0.0f : current;
}

// A single hit on an axis fires when it leaves the dead zone in either direction.
float VInputMap::AxisValue(const VInputBinding& binding)
{
    const VInputDevice& device = *binding.m_pDevice;
    const float deadZone = binding.m_options.m_fDeadZone;
    // Positive 0.2 and negative 0.9 give -0.7; both held fully cancel out to 0.
    const float current =
        device.GetControlValue(binding.m_iCode) - device.GetControlValue(binding.m_iNegativeCode);
    if (binding.m_options.m_bOnceOnKeyDown) {
        const float previous =
            device.GetPreviousValue(binding.m_iCode) - device.GetPreviousValue(binding.m_iNegativeCode);
        // The hit is 1 for both directions, so the sign is lost. A swing from -0.7 straight to 0.7
        // within one frame does not fire, because both magnitudes are outside the dead zone.
        return (IsDown(std::fabs(current), deadZone) && !IsDown(std::fabs(previous), deadZone)) ? 1.0f : 0.0f;
    }
    return std::fabs(current) < deadZone ? 0.0f : current;
}
