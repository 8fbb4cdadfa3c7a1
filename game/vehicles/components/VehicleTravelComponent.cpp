/*
 * Runs one motion at a time between 0 and the full travel. Update accepts a command only while the
 * player is inside and the last motion has finished; Command picks the direction, Start plays the
 * sound, and Step moves the value each frame until it passes an end.
 */
#include "game/vehicles/components/VehicleTravelComponent.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "game/core/input/InputManager.h"
#include "game/vehicles/VehicleBase.h"

#include <cmath>

// The direction starts as the opposite of the growing one, as if a return had just ended, so the
// first command makes the value grow.
VehicleTravelComponent::VehicleTravelComponent(uint32_t iTag, VehicleBase* pOwner,
                                               const VehicleTravelData* pData, const Controls& controls)
    : VehicleComponent(iTag, pOwner), m_pData(pData), m_controls(controls),
      m_iDirection(controls.iGrowingDirection == DIRECTION_DOWN ? DIRECTION_UP : DIRECTION_DOWN)
{
}

void VehicleTravelComponent::Init()
{
    // The value itself is never negative; the sign of the extent is kept apart and returns in
    // GetSignedValue.
    m_fSign = m_pData && m_pData->extent < 0.0f ? -1.0f : 1.0f;
}

void VehicleTravelComponent::Update()
{
    if (!m_pData)
        return;
    if (m_pOwner->m_bPlayerInside && m_bFinished && IsCommandGiven())
        Command();
    if (!m_bFinished)
        Step();
}

bool VehicleTravelComponent::IsCommandGiven() const
{
    return IsActionPressed(InputManager::GROUP_CAR, m_controls.iAction) ||
           GetPickedCockpitAction() == m_controls.iControlID;
}

void VehicleTravelComponent::Command()
{
    // Only called when finished, so the last direction tells at which end the value stands.
    const bool bAtRest = m_iDirection != m_controls.iGrowingDirection;
    if (bAtRest) {
        Start(m_controls.iGrowingDirection);
        SetLamp(m_controls.iControlID, 1);
        SetLamp(m_controls.iDisplayID, 1);
        return;
    }
    // When refused, direction and lamps stay as they are, and a later command asks again.
    if (!TakeAirToReturn())
        return;
    // The two directions add up to 3, so this gives the other one: growing up (2) returns down
    // (1). The display lamp stays lit until Step reaches 0.
    Start(DIRECTION_UP + DIRECTION_DOWN - m_controls.iGrowingDirection);
    SetLamp(m_controls.iControlID, 0);
}

void VehicleTravelComponent::Start(int iDirection)
{
    m_iDirection = iDirection;
    m_bFinished = false;
    PlayEffectSound(iDirection == DIRECTION_DOWN ? m_pData->downSound : m_pData->upSound, m_pOwner->m_pOwner,
                    m_pData->minSoundDistance, m_pData->maxSoundDistance);
}

void VehicleTravelComponent::Step()
{
    const float fFull = std::fabs(m_pData->extent);
    // The speed is a share of the full travel per second: at 0.5 the way takes two seconds,
    // whatever the extent.
    const float fStep = m_pData->speed * GetFrameTime() * fFull;
    if (m_iDirection == m_controls.iGrowingDirection) {
        m_fValue += fStep;
        if (m_fValue > fFull) {
            m_fValue = fFull;
            m_bFinished = true;
        }
    } else {
        m_fValue -= fStep;
        if (m_fValue < 0.0f) {
            m_fValue = 0.0f;
            m_bFinished = true;
            SetLamp(m_controls.iDisplayID, 0);
        }
    }
    ApplyValue();
}
