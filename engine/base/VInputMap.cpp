#include "engine/base/VInputMap.h"

#include "engine/base/VInputDevice.h"

#include <algorithm>

namespace {

bool IsDown(float value, float deadZone)
{
    return value > 0.0f && value >= deadZone;
}

} // namespace

VInputMap::VInputMap(int numTriggers, int numAlternatives)
    : m_numTriggers(std::max(numTriggers, 0)), m_numAlternatives(std::max(numAlternatives, 0)),
      m_bindings(static_cast<size_t>(m_numTriggers) * static_cast<size_t>(m_numAlternatives))
{
}

int VInputMap::MapTrigger(int trigger, VInputDevice& device, int code, const VInputOptions& options)
{
    if (!IsValidTrigger(trigger) || !VInputDevice::IsValidCode(code))
        return -1;
    const int alternative = FindSlotFor(trigger, device, code);
    if (alternative < 0)
        return -1;
    *Slot(trigger, alternative) = VInputBinding{&device, code, options};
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
        if (pBinding->m_pDevice)
            value = std::max(value, BindingValue(*pBinding));
    }
    return value;
}

VInputBinding* VInputMap::Slot(int trigger, int alternative)
{
    return &m_bindings[static_cast<size_t>(trigger * m_numAlternatives + alternative)];
}

const VInputBinding* VInputMap::Slot(int trigger, int alternative) const
{
    return &m_bindings[static_cast<size_t>(trigger * m_numAlternatives + alternative)];
}

// The slot already holding this control, else the first free one, else -1.
int VInputMap::FindSlotFor(int trigger, const VInputDevice& device, int code) const
{
    int firstFree = -1;
    for (int alternative = 0; alternative < m_numAlternatives; ++alternative) {
        const VInputBinding* pBinding = Slot(trigger, alternative);
        if (pBinding->m_pDevice == &device && pBinding->m_iCode == code)
            return alternative;
        if (!pBinding->m_pDevice && firstFree < 0)
            firstFree = alternative;
    }
    return firstFree;
}

float VInputMap::BindingValue(const VInputBinding& binding)
{
    const float deadZone = binding.m_options.m_fDeadZone;
    const float current = binding.m_pDevice->GetControlValue(binding.m_iCode);
    if (binding.m_options.m_bOnceOnKeyDown) {
        const float previous = binding.m_pDevice->GetPreviousValue(binding.m_iCode);
        return (IsDown(current, deadZone) && !IsDown(previous, deadZone)) ? 1.0f : 0.0f;
    }
    return current < deadZone ? 0.0f : current;
}
