/*
 * Gives the kinds of component their common services: sounds that follow a node, input and cockpit
 * queries, lamps and the air supply. Air and type data exist only for road vehicles, which are
 * recognised by casting the owner; for other owners the pressure counts as ample and consumption
 * does nothing. PlayEffectSound records each sound that has a node, and FollowEffectSounds must
 * then run every frame to move it and to drop it when it ends.
 */
#include "game/vehicles/components/VehicleComponent.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisObject3D_cl.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/Variable.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <algorithm>

namespace {

constexpr int EFFECT_SOUND_RESOURCE_FLAGS = 0;
constexpr int EFFECT_SOUND_INSTANCE_FLAGS = 0; // one-shot, playing at once, gone when it ends

} // namespace

VehicleComponent::VehicleComponent(uint32_t iTag, VehicleBase* pOwner) : tag(iTag), m_pOwner(pOwner) {}

VehicleComponent::~VehicleComponent() = default;

bool VehicleComponent::IsWorldAlive()
{
    return GameManager::Instance().m_bGameRunning;
}

float VehicleComponent::GetFrameTime()
{
    return VTimer::Instance().GetTimeDifference();
}

bool VehicleComponent::IsActionPressed(int iGroup, int iIndex)
{
    return InputManager::Instance().GetActionValue(iGroup, iIndex) != 0.0f;
}

VSoundObject* VehicleComponent::PlayEffectSound(const std::string& szFile, const VisObject3D_cl* pNode,
                                                float fMinDistance, float fMaxDistance)
{
    if (szFile.empty())
        return nullptr;
    VSoundObject* pSound = VSoundManager::Instance().CreateSoundInstance(
        szFile.c_str(), EFFECT_SOUND_RESOURCE_FLAGS, EFFECT_SOUND_INSTANCE_FLAGS, EFFECT_SOUND_PRIORITY);
    if (!pSound)
        return nullptr;
    // Without a node the sound still plays, but it is given no position and is not followed.
    if (pNode) {
        pSound->SetPosition(pNode->GetPosition());
        m_EffectSounds.push_back({pSound, pNode});
    }
    pSound->SetFadeDistances(fMinDistance, fMaxDistance);
    pSound->SetGroup(VSoundManager::GROUP_EFFECTS);
    return pSound;
}

void VehicleComponent::FollowEffectSounds()
{
    // Ended sounds are dropped before the positions are set, so the loop below touches only live
    // ones. Disposal is tested first, so a disposed sound is not asked whether it plays.
    std::erase_if(m_EffectSounds,
                  [](const EffectSound& s) { return s.spSound->IsDisposed() || !s.spSound->IsPlaying(); });
    for (const EffectSound& s : m_EffectSounds)
        s.spSound->SetPosition(s.pNode->GetPosition());
}

int VehicleComponent::GetPickedCockpitAction() const
{
    return m_pOwner ? m_pOwner->m_iCockpitAction : -1;
}

void VehicleComponent::SetLamp(int iControlID, int iState) const
{
    if (m_pOwner)
        m_pOwner->SetControlState(iControlID, iState);
}

float VehicleComponent::GetPressure() const
{
    // The cast gives null both for a missing owner and for one that is not a road vehicle, so one
    // test covers both.
    const auto* pVehicle = dynamic_cast<const VehicleEntity*>(m_pOwner);
    return pVehicle && pVehicle->m_pPressureVar ? pVehicle->m_pPressureVar->GetFloat()
                                                : PRESSURE_WITHOUT_VARIABLE;
}

void VehicleComponent::ConsumePressure(float fConsumption) const
{
    const auto* pVehicle = dynamic_cast<const VehicleEntity*>(m_pOwner);
    // A pressure of 3 with a consumption of 5 ends at 0, not at -2.
    if (pVehicle && pVehicle->m_pPressureVar)
        pVehicle->m_pPressureVar->SetFloat(
            std::max(pVehicle->m_pPressureVar->GetFloat() - fConsumption, 0.0f));
}

const VehicleData* VehicleComponent::GetRoadVehicleData() const
{
    // The first cast also protects the read of m_pData, since it fails for a null owner.
    return dynamic_cast<const VehicleEntity*>(m_pOwner) ? dynamic_cast<const VehicleData*>(m_pOwner->m_pData)
                                                        : nullptr;
}
