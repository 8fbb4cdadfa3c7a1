/*
 * Moves a door by playing its opening animation forwards or backwards, and keeps a collision box,
 * cockpit lamps and sounds in step with it. Commands come from the player's input, read in Update,
 * or from Open and Close; both end in Command, which sets speed and state, and Update later finds
 * that the motion has ended. On road vehicles a motion takes air: without enough, a door moves
 * only a short way per push. Init must run first, and a door for which it finds no animation stays
 * inert.
 */
#include "game/vehicles/components/VehicleDoorComponent.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Set and cleared together, these take the box out of collisions, raycasts and scene queries while
// the shape itself stays on the actor.
constexpr uint32_t BOX_OUT_OF_THE_WAY =
    vPhysXActor::SHAPE_DISABLE_COLLISION | vPhysXActor::SHAPE_DISABLE_RAYCAST |
    vPhysXActor::SHAPE_DISABLE_RESPONSE | vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES;
// Positions run from 0 (closed) to 1 (open). The box switches halfway, but the state changes only
// near the ends, so a door that stops at 0.6 is still opening or closing and can be pushed on.
constexpr float HALF_OPEN = 0.5f;
constexpr float COUNTS_AS_OPEN = 0.8f;
constexpr float COUNTS_AS_CLOSED = 0.2f;
// The box is as wide and high as the door's model and a fifth as thick.
constexpr float BOX_THICKNESS_SHARE = 0.1f;

// By state number (STATE_CLOSED is 1).
constexpr const char* STATE_NAMES[] = {"", "closed", "open", "closing", "opening"};

using Control = VehicleControlEntity;

} // namespace

VehicleDoorComponent::VehicleDoorComponent(VehicleBase* pOwner, const VehicleDoorData* pData)
    : VehicleComponent(VehicleComponentData::TAG_DOOR, pOwner), m_pData(pData)
{
}

// Once the world has unloaded, the engine has removed the node already.
VehicleDoorComponent::~VehicleDoorComponent()
{
    if (IsWorldAlive())
        if (VisBaseEntity_cl* pNode = m_node.Get())
            VisEntityManager::Instance().RemoveEntity(pNode);
}

// A missing record, node, mesh or opening sequence leaves the door without a control. Update and
// Command test for that control, and having it implies that m_pData and the node were found.
void VehicleDoorComponent::Init()
{
    auto* pNode =
        m_pData ? dynamic_cast<VisBaseEntity_cl*>(m_pOwner->FindNode(m_pData->name.c_str())) : nullptr;
    m_node = pNode;
    VisModel_cl* pModel = pNode ? pNode->GetMesh() : nullptr;
    const VisAnimSequence_cl* pOpen = pModel ? pModel->GetSequence(OPEN_SEQUENCE) : nullptr;
    if (!pOpen)
        return;
    m_spConfig = new VisAnimConfig_cl;
    m_pControl =
        new VisVertexAnimControl_cl(*pModel, *pOpen, VisVertexAnimControl_cl::FLAGS_NONE, 1.0f, 1.0f);
    m_spConfig->AddControl(m_pControl);
    pNode->SetAnimConfig(m_spConfig.GetPtr());
    // Update plays the control whenever there is air, so the speed has to point towards the closed
    // end until the first command.
    m_pControl->SetSpeed(-1.0f);
    AddCollisionBox(*pNode);
}

void VehicleDoorComponent::AddCollisionBox(const VisBaseEntity_cl& node)
{
    vPhysXActor* pActor = GetActor();
    if (!pActor)
        return;
    const VisBoundingBox& box = node.GetMesh()->GetCollisionBoundingBox();
    // Half extents, so a share of 0.1 makes the full thickness a fifth: a model of 80 by 10 by 200
    // gives 40, 1 and 100.
    const float halfExtents[3] = {(box.max[0] - box.min[0]) * 0.5f,
                                  (box.max[1] - box.min[1]) * BOX_THICKNESS_SHARE,
                                  (box.max[2] - box.min[2]) * 0.5f};
    // The shape belongs to the vehicle's actor, so the centre is given relative to the vehicle:
    // the node's local position plus the centre of its mesh.
    const glm::vec3 centre = ToVec3(node.GetLocalPosition()) + CentreOf(box);
    m_iShape = pActor->AddBoxShape(glm::value_ptr(centre), halfExtents);
    // Taking over the group of the actor's shape 0 puts the door under the same group rules as
    // that shape.
    if (m_iShape >= 0)
        pActor->SetShapeGroup(m_iShape, pActor->GetShapeGroup(0));
}

vPhysXActor* VehicleDoorComponent::GetActor() const
{
    const vPhysXObject* pObject = m_pOwner->GetOwnerPhysicsObject();
    return pObject ? pObject->GetActor() : nullptr;
}

void VehicleDoorComponent::SetBoxOutOfTheWay(bool bOutOfTheWay) const
{
    vPhysXActor* pActor = m_iShape >= 0 ? GetActor() : nullptr;
    if (!pActor)
        return;
    // The current flags are read first so that those outside the mask keep their values.
    const uint32_t iFlags = pActor->GetShapeFlags(m_iShape);
    pActor->SetShapeFlags(m_iShape,
                          bOutOfTheWay ? iFlags | BOX_OUT_OF_THE_WAY : iFlags & ~BOX_OUT_OF_THE_WAY);
}

float VehicleDoorComponent::GetPosition() const
{
    return m_pControl ? m_pControl->GetCurrentSequencePosition() : 0.0f;
}

// A pressure exactly at the minimum is enough. Owners without road vehicle data always have air.
bool VehicleDoorComponent::HasAir() const
{
    const VehicleData* pRoad = GetRoadVehicleData();
    return !pRoad || GetPressure() >= pRoad->minDoorPressure;
}

void VehicleDoorComponent::Update()
{
    // Stands before the early return, so doors without a group or an animation do it too.
    if (VisBaseEntity_cl* pVehicle = m_pOwner->m_pOwner)
        pVehicle->SetVisibleBitmask(pVehicle->GetVisibleBitmask() & ~VEHICLE_VISIBILITY_BIT);
    if (GetGroup() == VehicleDoorData::GROUP_NONE || !m_pControl)
        return;
    if (m_pOwner->m_bPlayerOwned)
        HandleInput();
    // Read after the input, because a command given just now may have used up air.
    const bool bAir = HasAir();
    const float fPosition = GetPosition();
    // Opening ends when the animation has run out or, without air, once the door has gone
    // TRAVEL_WITHOUT_AIR past its start. Stopped at 0.6, it moves its box away but stays in the
    // opening state; at 0.9 it also becomes open.
    if (m_iState == STATE_OPENING &&
        (!m_pControl->IsPlaying() || (!bAir && fPosition > m_fStartPosition + TRAVEL_WITHOUT_AIR))) {
        m_pControl->Stop();
        if (fPosition >= HALF_OPEN)
            SetBoxOutOfTheWay(true);
        if (fPosition > COUNTS_AS_OPEN)
            SetState(STATE_OPEN);
    } else if (m_iState == STATE_CLOSING &&
               (!m_pControl->IsPlaying() || (!bAir && fPosition < m_fStartPosition - TRAVEL_WITHOUT_AIR))) {
        // The mirror of opening: below 0.5 the box is back in place, and below 0.2 the door is
        // closed. Only then does its display lamp go out, so the lamp stays lit while the door is
        // closing.
        m_pControl->Stop();
        if (fPosition < HALF_OPEN)
            SetBoxOutOfTheWay(false);
        if (fPosition < COUNTS_AS_CLOSED) {
            SetState(STATE_CLOSED);
            SetLamp(GetGroup() == VehicleDoorData::GROUP_FRONT ? Control::DOOR_1_DISPLAY
                                                               : Control::DOOR_2_DISPLAY,
                    0);
        }
    }
    // A door that stalled for lack of air moves on by itself once the pressure is back.
    if (bAir)
        m_pControl->Play();
}

bool VehicleDoorComponent::IsOutOfReach() const
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    const VisBaseEntity_cl* pCharacter = pPlayer ? pPlayer->m_pCharacter.Get() : nullptr;
    const VisBaseEntity_cl* pNode = m_node.Get();
    // With no character or no node there is no distance to measure, and the door counts as within
    // reach.
    if (!pCharacter || !pNode)
        return false;
    const float dx = pCharacter->GetPosition()[0] - pNode->GetPosition()[0];
    const float dy = pCharacter->GetPosition()[1] - pNode->GetPosition()[1];
    // Measured in the ground plane, without height: offsets of 30 and 40 give 50. A distance of
    // exactly HAND_REACH is already out of reach.
    return std::sqrt(dx * dx + dy * dy) >= HAND_REACH;
}

void VehicleDoorComponent::HandleInput()
{
    if (IsOutOfReach())
        return;
    bool bFront = false, bBack = false;
    if (m_pOwner->m_iTypeTag == VehicleBase::TAG_CAR || m_pOwner->m_iTypeTag == VehicleBase::TAG_TRAILER) {
        bFront = IsActionPressed(InputManager::GROUP_CAR, CAR_FRONT_DOORS);
        bBack = IsActionPressed(InputManager::GROUP_CAR, CAR_BACK_DOORS);
    } else if (m_pOwner->m_iTypeTag == VehicleBase::TAG_STREETCAR) {
        bFront = IsActionPressed(InputManager::GROUP_STREETCAR, STREETCAR_FRONT_DOORS);
        bBack = IsActionPressed(InputManager::GROUP_STREETCAR, STREETCAR_BACK_DOORS);
    }
    // The commands for all doors address both groups but allow one direction only. Without these
    // flags, closing all doors would open those already closed, since a plain press toggles.
    bool bMayOpen = true, bMayClose = true;
    switch (GetPickedCockpitAction()) {
    case Control::DOOR_1:
        bFront = true;
        break;
    case Control::DOOR_2:
        bBack = true;
        break;
    case Control::ALL_DOORS_CLOSE:
        bFront = bBack = true;
        bMayOpen = false;
        break;
    case Control::ALL_DOORS_OPEN:
        bFront = bBack = true;
        bMayClose = false;
        break;
    default:
        break;
    }
    const int iGroup = GetGroup();
    if (!((iGroup == VehicleDoorData::GROUP_FRONT && bFront) ||
          (iGroup == VehicleDoorData::GROUP_BACK && bBack)))
        return;
    if (m_iState == STATE_CLOSED && bMayOpen)
        Open();
    else if (m_iState == STATE_OPEN && bMayClose)
        Close();
    else if ((m_iState == STATE_OPENING || m_iState == STATE_CLOSING) && !m_pOwner->m_bPlayerInside)
        Push();
}

// A moving door pushed by hand starts its motion again from where it is.
void VehicleDoorComponent::Push()
{
    // The new start gives the door another TRAVEL_WITHOUT_AIR before Update stops it again, so
    // repeated pushes bring it all the way.
    m_fStartPosition = GetPosition();
    m_pControl->Play();
    if (!HasAir())
        PlaySound(m_pData->pushingSound);
}

void VehicleDoorComponent::Open()
{
    Command(true);
}

void VehicleDoorComponent::Close()
{
    Command(false);
}

// Starts a motion from wherever the door is. With too little air in a road vehicle, a player
// inside gets no motion at all, while otherwise the door is moved by hand: at half speed, with the
// pushing sound and without using air.
void VehicleDoorComponent::Command(bool bOpen)
{
    if (!m_pControl)
        return;
    bool bAir = true;
    const VehicleData* pRoad = GetRoadVehicleData();
    if (pRoad) {
        if (GetPressure() < pRoad->minDoorPressure) {
            if (m_pOwner->m_bPlayerInside)
                return;
            bAir = false;
        } else {
            ConsumePressure(pRoad->doorConsumption);
        }
        if (bOpen)
            static_cast<VehicleEntity*>(m_pOwner)->SetStopRequest(false);
    }
    PlaySound(!bAir ? m_pData->pushingSound : bOpen ? m_pData->openingSound : m_pData->closingSound);
    // Update measures the travel without air from here, so this is taken before the motion starts.
    m_fStartPosition = GetPosition();
    // The sign is the direction: an openSpeed of 1 and a closeSpeed of 0.8 give 1 and -0.8, or 0.5
    // and -0.4 without air.
    const float fSpeed = bOpen ? m_pData->openSpeed : -m_pData->closeSpeed;
    m_pControl->SetSpeed(bAir ? fSpeed : fSpeed * 0.5f);
    m_pControl->Play();
    SetState(bOpen ? STATE_OPENING : STATE_CLOSING);
    SetLamps(bOpen);
}

// The player's doors say how they move, so that whoever watches the log (the window tests) waits
// for them and not for the clock.
void VehicleDoorComponent::SetState(int iState)
{
    // The state also indexes STATE_NAMES, so a new state needs a name at its number.
    m_iState = iState;
    if (m_pOwner->m_bPlayerOwned)
        VMessageLog::SystemMessage("The player's door %s is %s", m_pData->name.c_str(), STATE_NAMES[iState]);
}

void VehicleDoorComponent::SetLamps(bool bOpen) const
{
    // Every group other than the front one uses the lamps of door 2. The control's own lamp
    // follows the command at once; the display lamp is only lit here, and Update puts it out when
    // the door has closed.
    const bool bFront = GetGroup() == VehicleDoorData::GROUP_FRONT;
    SetLamp(bFront ? Control::DOOR_1 : Control::DOOR_2, bOpen ? 1 : 0);
    if (bOpen)
        SetLamp(bFront ? Control::DOOR_1_DISPLAY : Control::DOOR_2_DISPLAY, 1);
}

// Reads m_pData without a test, so it may be called only once the control is known to exist, as
// Command and Push do.
void VehicleDoorComponent::PlaySound(const std::string& szFile)
{
    PlayEffectSound(szFile, m_node.Get(), m_pData->minSoundDistance, m_pData->maxSoundDistance);
}
