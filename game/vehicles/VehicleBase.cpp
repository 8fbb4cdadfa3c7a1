/*
 * Gives a vehicle its behaviour on top of the engine entity that owns it: finding named nodes
 * below that entity, building components from the type's data, and answering where the vehicle is
 * and what it contains. The owner and data have to be set before Init, because the node lookup and
 * the camera slots start from them. After that, the per-frame calls keep the world matrices, the
 * sleeping of the physics body and the hidden floor up to date. Queries return a neutral result
 * such as null, zero or false while the owner, its mesh or the data is absent.
 */
#include "game/vehicles/VehicleBase.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXEntity.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/physics/vPhysXWheelShape.h"
#include "game/core/GameManagerState.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/environment/VProceduralWindow.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/AdjustableMirror.h"
#include "game/vehicles/components/VehicleComponentFactory.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"
#include "game/vehicles/components/VehicleMirrorComponent.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// No category stands in more than one of these lists, so at most one of the category tests holds
// for a vehicle.
constexpr const char* CATEGORIES_CAR[] = {"CAR", "SERVICE_CAR", "PICKUP", "VAN"};
constexpr const char* CATEGORIES_BUS[] = {"BUS", "ARTICULATED_BUS", "NOVA_BUS", "SIGHTSEEING_BUS",
                                          "SCHOOLBUS"};
constexpr const char* CATEGORIES_TROLLEY_BUS[] = {"TROLLEY_BUS", "TROLLEY_ARTICULATED_BUS"};
constexpr const char* CATEGORIES_STREETCAR[] = {"MILAN_TRAM", "STREETCAR"};
constexpr const char* CATEGORIES_CABLE_CAR[] = {"CABLE_CAR"};

// Points this far from the owner are never inside, however long its box.
constexpr float CONTAINS_RANGE = 2000.0f;
// Points up to this far below the box count as inside: passengers standing on the step.
constexpr float CONTAINS_BELOW = 150.0f;

// Bodies of the player's vehicles this far from the camera sleep.
constexpr float SLEEP_DISTANCE = 20000.0f;
// A body slower than this (cm/s, rad/s) for this long (s) of game time has settled.
constexpr float REST_SPEED = 1.0f;
constexpr float REST_TURN = 0.01f;
constexpr float REST_TIME = 0.5f;

constexpr const char* CURSOR_TEXTURE = "GUI\\Textures\\mouseHigh.tga";
constexpr float CURSOR_SIZE = 32.0f;

// The array is taken by reference so that its length N is deduced. The comparison is
// case-sensitive, and szCategory must not be null.
template <size_t N> bool IsOneOf(const char* szCategory, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [szCategory](const char* szName) { return std::strcmp(szCategory, szName) == 0; });
}

glm::mat4 WorldMatrixOf(const VisObject3D_cl& object)
{
    glm::mat4 m(1.0f);
    const VisMatrix3x3& r = object.GetRotationMatrix();
    // glm indexes by column first, the engine's matrix by row first, so the indices swap:
    // r.m[0][1] lands in m[1][0]. Copying them straight across would give the inverse rotation.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[column][row] = r.m[row][column];
    const float* p = object.GetPosition();
    m[3] = glm::vec4(p[0], p[1], p[2], 1.0f);
    return m;
}

// Body and wheels: an axle still turning would drive the body off again.
void StandStill(vPhysXActor& actor)
{
    static const float still[3] = {0.0f, 0.0f, 0.0f};
    actor.SetLinearVelocity(still);
    actor.SetAngularVelocity(still);
    for (int i = 0; i < actor.GetWheelShapeCount(); ++i)
        actor.GetWheelShape(i)->SetAxleSpeed(0.0f);
}

} // namespace

VehicleBase::VehicleBase(uint32_t iTypeTag) : m_iTypeTag(iTypeTag) {}

VehicleBase::~VehicleBase()
{
    // Components and mirrors go while the other members still exist. Left to the automatic
    // destruction in reverse order of declaration, the windows and the control list would be gone
    // before them.
    m_Components.clear();
    m_Mirrors.clear();
    ReleaseWindows();
    m_pSeatReserved.clear();
    m_PassengerPoints.clear();
    VehicleManager::Instance().RemoveVehicle(this);
}

void VehicleBase::Init()
{
    InitNodes();
    // Glass is looked for on the owner and its direct child entities, not deeper, and only when
    // the game has a window postprocessor.
    if (GameManager::Instance().m_pWindowPostprocessor && m_pOwner) {
        InitGlassWindows(m_pOwner);
        for (VisObject3D_cl* pChild : m_pOwner->GetChildren())
            if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(pChild))
                InitGlassWindows(pEntity);
    }
    m_pCursorMask = new VisScreenMask_cl(CURSOR_TEXTURE);
    m_pCursorMask->SetTargetSize(CURSOR_SIZE, CURSOR_SIZE);
    m_pCursorMask->SetTransparency(VIS_TransparencyType::Alpha);
    // Without an application the default settings supply the screen size. The cursor starts at
    // half of each side, so 1920 by 1080 gives 960, 540.
    const GameSettings settings = g_pGameApp ? g_pGameApp->m_Settings : GameSettings();
    m_pCursorMask->SetPos(settings.ScreenWidth * 0.5f, settings.ScreenHeight * 0.5f);
    m_pCursorMask->SetColor(VColorRef::FromARGB(CURSOR_COLOR_IDLE));
    m_pCursorMask->SetVisible(false);
}

void VehicleBase::InitNodes()
{
    m_pDriverEntry = FindNode("driverEntry");
    m_pDriverEntryBack = FindNode("driverEntryBack");
    // A node of that name that is no entity gives null here, which IsDriverHidden reports as
    // hidden.
    m_pDriver = dynamic_cast<VisBaseEntity_cl*>(FindNode("driver"));
    if (m_pDriver)
        m_pDriver->SetVisibleBitmask(0);
    // The slots have to be filled before the camera is refreshed, since the refresh exists to pick
    // up the positions just measured.
    StoreCameraNodes();
    RefreshDriversCamera();
    m_pFloorNode =
        dynamic_cast<VisBaseEntity_cl*>(FindNode(m_iTypeTag == TAG_TRAILER ? "floorTrailer" : "floor"));
}

// The camera slots want their nodes relative to the vehicle: measured with the vehicle at the
// origin, unturned, and then put back.
void VehicleBase::StoreCameraNodes()
{
    if (!m_pData || !m_pData->cameraSettings || !m_pOwner)
        return;
    // Copies are taken because the owner is moved to the origin below and must return to exactly
    // this place.
    float position[3], orientation[3];
    m_pOwner->GetPosition(position);
    m_pOwner->GetOrientation(orientation);
    m_pOwner->SetPosition(0.0f, 0.0f, 0.0f);
    m_pOwner->SetOrientation(0.0f, 0.0f, 0.0f);
    for (VehicleCameraSlot& slot : m_pData->cameraSettings->slots) {
        // A slot the file leaves unnamed would otherwise take the first node without a key.
        const VisObject3D_cl* pNode = slot.name.empty() ? nullptr : FindNode(slot.name.c_str());
        // A slot whose node is not found keeps the position and orientation it had.
        if (!pNode)
            continue;
        // The slots belong to the type's data, not to this vehicle, so what is written here is
        // shared by the vehicles that use the same data.
        pNode->GetPosition(slot.position);
        pNode->GetOrientation(slot.orientation);
    }
    m_pOwner->SetPosition(position);
    m_pOwner->SetOrientation(orientation);
}

// A player who entered before the first think got the vehicle camera while its views still
// lacked their nodes' positions: he would look out from the vehicle's origin.
void VehicleBase::RefreshDriversCamera()
{
    Player* pPlayer = GameManager::Instance().m_pPlayer;
    if (!pPlayer || pPlayer->m_pVehicle != this || pPlayer->m_iCameraMode != Player::CAMERA_VEHICLE)
        return;
    const auto* pCamera = dynamic_cast<const VehicleCamera*>(GameManager::Instance().m_pActiveCamera);
    // The view the player has chosen is kept; the driver's view is the fallback when the active
    // camera is no vehicle camera.
    pPlayer->SetCameraMode(Player::CAMERA_VEHICLE, pCamera ? pCamera->GetView() : VehicleCamera::VIEW_DRIVER,
                           true);
}

int VehicleBase::GetDoorCount() const
{
    return m_iDoorCount;
}

VehicleDoorComponent* VehicleBase::GetDoor(int iIndex) const
{
    // The cast relies on the tag: whatever carries TAG_DOOR must be a VehicleDoorComponent. The
    // index counts doors only, and one past the last gives null.
    return static_cast<VehicleDoorComponent*>(FindComponentN(VehicleComponentData::TAG_DOOR, iIndex));
}

void VehicleBase::SetRoute(RouteSystem* pSystem, RouteLine* pLine, int iRouteIndex)
{
    m_pRouteSystem = pSystem;
    m_pRouteLine = pLine;
    m_iRouteIndex = iRouteIndex;
}

void VehicleBase::SetWireRoute(RouteSystem* pSystem, RouteLine* pLine, int iRouteIndex)
{
    m_pWireRouteSystem = pSystem;
    m_pWireRouteLine = pLine;
    m_iWireRouteIndex = iRouteIndex;
}

void VehicleBase::SetPlayerInside(bool bInside)
{
    // Leaving drops the mirror selection, so no mirror stays marked once the player is out.
    if (!bInside)
        DeselectMirrors();
    m_bPlayerInside = bInside;
}

void VehicleBase::PlaySound(int) {}

const char* VehicleBase::GetCategory() const
{
    // The result is never null, even without data, because IsOneOf hands it to strcmp.
    return m_pData ? m_pData->category.c_str() : "";
}

bool VehicleBase::IsCar() const
{
    return IsOneOf(GetCategory(), CATEGORIES_CAR);
}

bool VehicleBase::IsBus() const
{
    return IsOneOf(GetCategory(), CATEGORIES_BUS);
}

bool VehicleBase::IsTrolleyBus() const
{
    return IsOneOf(GetCategory(), CATEGORIES_TROLLEY_BUS);
}

bool VehicleBase::IsStreetCar() const
{
    return IsOneOf(GetCategory(), CATEGORIES_STREETCAR);
}

bool VehicleBase::IsCableCar() const
{
    return IsOneOf(GetCategory(), CATEGORIES_CABLE_CAR);
}

void VehicleBase::BuildComponents()
{
    m_iDoorCount = 0;
    if (m_pData)
        for (const VehicleComponentData* pData : m_pData->components) {
            std::unique_ptr<VehicleComponent> pComponent =
                pData ? CreateVehicleComponent(*pData, *this) : nullptr;
            // A null record or one the factory makes nothing of is left out, so door count and
            // component indices refer to what was really built.
            if (!pComponent)
                continue;
            if (pComponent->tag == VehicleComponentData::TAG_DOOR)
                ++m_iDoorCount;
            m_Components.push_back(std::move(pComponent));
        }
    // Init runs in a second pass so that a component can look up any other one, including those
    // that come later in the data.
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        pComponent->Init();
}

VehicleComponent* VehicleBase::FindComponent(uint32_t iTag) const
{
    return FindComponentN(iTag, 0);
}

VehicleComponent* VehicleBase::FindComponentN(uint32_t iTag, int iIndex) const
{
    // The index goes down only on a matching tag, thanks to the order of the two conditions. For
    // door, display, door and index 1, the first door lowers it to 0, the display is passed over
    // and the second door is returned.
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        if (pComponent->tag == iTag && iIndex-- == 0)
            return pComponent.get();
    return nullptr;
}

VisObject3D_cl* VehicleBase::FindBelow(const VisObject3D_cl& parent, const char* szName)
{
    for (VisObject3D_cl* pChild : parent.GetChildren()) {
        // A child is tested before its own subtree, so of two equal keys on one branch the upper
        // one wins.
        if (std::strcmp(pChild->GetObjectKey(), szName) == 0)
            return pChild;
        if (VisObject3D_cl* pFound = FindBelow(*pChild, szName))
            return pFound;
    }
    return nullptr;
}

VisObject3D_cl* VehicleBase::FindNode(const char* szName) const
{
    return szName && m_pOwner ? FindBelow(*m_pOwner, szName) : nullptr;
}

glm::mat4 VehicleBase::GetWorldMatrix() const
{
    return m_pOwner ? WorldMatrixOf(*m_pOwner) : glm::mat4(1.0f);
}

void VehicleBase::StoreWorldMatrix()
{
    const glm::mat4 current = GetWorldMatrix();
    // The stored matrix has to move to the previous one before the next line overwrites it.
    m_mPreviousWorldMatrix = m_bWorldMatrixStored ? m_mWorldMatrix : current;
    m_mWorldMatrix = current;
    m_bWorldMatrixStored = true;
}

float VehicleBase::GetBoxLength() const
{
    const VisModel_cl* pModel = m_pOwner ? m_pOwner->GetMesh() : nullptr;
    if (!pModel)
        return 0.0f;
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    // The length runs along the model's own x axis: a box from -600 to 600 gives 1200, however the
    // vehicle is turned.
    return box.max[0] - box.min[0];
}

void VehicleBase::GetFrontPoint(float out[3]) const
{
    PointAlong(1.0f, out);
}

void VehicleBase::GetRearPoint(float out[3]) const
{
    PointAlong(-1.0f, out);
}

// The owner's position moved by half the box along its direction (fSign 1) or against it (-1).
void VehicleBase::PointAlong(float fSign, float out[3]) const
{
    // Zeroes are written first so that the caller gets a defined point even without an owner.
    std::fill(out, out + 3, 0.0f);
    if (!m_pOwner)
        return;
    // The distance counts from the owner's position, not from the box's centre. With a length of
    // 1200 and sign -1 this is -600, a point 600 units behind; without a mesh it is 0 and front
    // and rear coincide.
    const float fHalf = GetBoxLength() * 0.5f * fSign;
    FromVec3(PositionOf(*m_pOwner) + DirectionOf(*m_pOwner) * fHalf, out);
}

// Upright, facing the direction; a direction straight up or down keeps the current rotation. A
// road vehicle's body goes with it, or the next step would put the owner back where the body is,
// and stands still there: the speed and turn it had belong to the place it left.
void VehicleBase::Teleport(const float position[3], const float direction[3])
{
    if (!m_pOwner)
        return;
    static const float up[3] = {0.0f, 0.0f, 1.0f};
    VisMatrix3x3 rotation;
    // When no rotation can be made from the direction, only the position changes.
    const bool bTurn = VisMath_cl::LookAlong(direction, up, rotation);
    // Only road vehicles are moved through their physics object; other kinds, and a road vehicle
    // without one, have the owner entity set directly.
    vPhysXObject* pObject = m_iTypeTag == TAG_CAR ? GetOwnerPhysicsObject() : nullptr;
    if (!pObject) {
        m_pOwner->SetPosition(position);
        if (bTurn)
            m_pOwner->SetRotationMatrix(rotation);
        return;
    }
    pObject->SetPosition(position);
    if (bTurn)
        pObject->SetRotation(rotation);
    if (vPhysXActor* pActor = pObject->GetActor())
        StandStill(*pActor);
}

bool VehicleBase::IsPointInBox(const float point[3], const float minOffset[3], const float maxOffset[3]) const
{
    const VisModel_cl* pModel = m_pOwner ? m_pOwner->GetMesh() : nullptr;
    if (!pModel)
        return false;
    // The point is brought into the vehicle's own space, where the box is aligned to the axes, so
    // the test also holds for a turned vehicle.
    const glm::vec4 local = glm::inverse(GetWorldMatrix()) * glm::vec4(point[0], point[1], point[2], 1.0f);
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    // The offsets are added to the box's limits, so a negative minOffset and a positive maxOffset
    // widen it: a minimum of -600 with offset -50 accepts points down to -650. Points on the limit
    // count as inside.
    for (int i = 0; i < 3; ++i)
        if (local[i] < box.min[i] + minOffset[i] || local[i] > box.max[i] + maxOffset[i])
            return false;
    return true;
}

bool VehicleBase::ContainsPoint(const float point[3]) const
{
    const VisModel_cl* pModel = m_pOwner ? m_pOwner->GetMesh() : nullptr;
    if (!pModel)
        return false;
    const float* position = m_pOwner->GetPosition();
    const glm::vec3 offset(point[0] - position[0], point[1] - position[1], point[2] - position[2]);
    // This cheap test comes first to spare distant points the matrix inversion.
    if (glm::length(offset) > CONTAINS_RANGE)
        return false;
    glm::vec4 local = glm::inverse(WorldMatrixOf(*m_pOwner)) * glm::vec4(point[0], point[1], point[2], 1.0f);
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    const float inside[3] = {local.x, local.y, local.z};
    // Lifting the point and testing the same box again stands in for a box extended downwards:
    // with the floor at 0, a point at -100 is tested at 50.
    const float raised[3] = {local.x, local.y, local.z + CONTAINS_BELOW};
    return box.Contains(inside) || box.Contains(raised);
}

void VehicleBase::UpdateVisibility()
{
    if (!m_pOwner)
        return;
    auto apply = [this](VisBaseEntity_cl& entity) {
        const uint32_t iMask = entity.GetVisibleBitmask();
        // Only the vehicle bits change and other view bits survive: a mask of 0x20 becomes 0x33
        // when shown and 0x20 again when hidden.
        entity.SetVisibleBitmask(m_bVisible ? iMask | VISIBLE_VEHICLE_BITS : iMask & ~VISIBLE_VEHICLE_BITS);
    };
    apply(*m_pOwner);
    for (VisObject3D_cl* pChild : m_pOwner->GetChildren())
        if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(pChild))
            apply(*pEntity);
}

vPhysXObject* VehicleBase::GetOwnerPhysicsObject() const
{
    // The cast of a null owner gives null as well, so a missing owner needs no test of its own.
    const auto* pEntity = dynamic_cast<const vPhysXEntity*>(m_pOwner);
    return pEntity ? pEntity->GetPhysicsObject() : nullptr;
}

void VehicleBase::UpdatePhysicsSleep()
{
    if (m_bPlayerOwned) {
        const Player* pPlayer = GameManager::Instance().m_pPlayer;
        if (pPlayer && pPlayer->IsCharacterCreated())
            IgnorePlayerCollision();
        const vPhysXObject* pObject = GetOwnerPhysicsObject();
        // Only a dynamic body is put to sleep or watched for rest; a vehicle without an actor is
        // passed over.
        if (vPhysXActor* pActor = pObject ? pObject->GetActor() : nullptr; pActor && pActor->IsDynamic()) {
            SleepByCameraDistance(*pActor);
            ReportComingToRest(*pActor);
        }
    }
    // UpdateVisibility can give the floor its view bits back when it is a direct child of the
    // owner, so they are cleared on every call.
    if (m_pFloorNode)
        m_pFloorNode->SetVisibleBitmask(0);
}

void VehicleBase::SleepByCameraDistance(vPhysXActor& actor)
{
    float position[3];
    actor.GetGlobalPosition(position);
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float fDistance =
        glm::length(glm::vec3(position[0] - camera[0], position[1] - camera[1], position[2] - camera[2]));
    // At 15000 units the body is kept awake, at 25000 and at exactly 20000 it sleeps. Near the
    // camera this also wakes a body that the physics itself had put to sleep.
    if (fDistance < SLEEP_DISTANCE) {
        if (actor.IsSleeping())
            actor.WakeUp(WAKE_COUNTER);
        m_bPhysicsAsleep = false;
    } else {
        if (!actor.IsSleeping())
            actor.PutToSleep();
        // The flag records which side of the distance the vehicle is on, not the body's own sleep
        // state.
        m_bPhysicsAsleep = true;
    }
}

// Said once each time the body settles, so that whoever watches the log (the window tests) waits
// for the vehicle and not for the clock: a busy machine settles it in fewer frames a second.
void VehicleBase::ReportComingToRest(const vPhysXActor& actor)
{
    float velocity[3], spin[3];
    actor.GetLinearVelocity(velocity);
    actor.GetAngularVelocity(spin);
    const bool bStill = glm::length(glm::vec3(velocity[0], velocity[1], velocity[2])) < REST_SPEED &&
                        glm::length(glm::vec3(spin[0], spin[1], spin[2])) < REST_TURN;
    // Any movement sets the time back to zero, so the rest must be unbroken. With frames of 0.25 s
    // the second still frame reaches 0.5 and reports.
    m_fStillTime = bStill ? m_fStillTime + VTimer::Instance().GetTimeDifference() : 0.0f;
    if (!bStill)
        m_bAtRest = false;
    // Once reported, the vehicle stays silent until movement clears m_bAtRest above.
    if (m_bAtRest || m_fStillTime < REST_TIME)
        return;
    m_bAtRest = true;
    float position[3];
    actor.GetGlobalPosition(position);
    VMessageLog::SystemMessage("The player's %s has come to rest at %.0f, %.0f, %.0f",
                               m_pReference ? m_pReference->name.c_str() : "vehicle", position[0],
                               position[1], position[2]);
}

bool VehicleBase::IsDriverHidden() const
{
    // Hidden means drawn in no view at all; a single remaining bit counts as visible.
    return !m_pDriver || m_pDriver->GetVisibleBitmask() == 0;
}

int VehicleBase::GetControlState(int iID) const
{
    // The first control with the identification decides, and -1 means that the vehicle has none.
    for (const VehicleControlEntity* pControl : m_Controls)
        if (pControl->m_eIdentification == iID)
            return pControl->GetCurrentState();
    return -1;
}

void VehicleBase::SetControlState(int iID, int iState)
{
    // Unlike the getter, this reaches every control that shares the identification, so duplicates
    // stay in step.
    for (VehicleControlEntity* pControl : m_Controls)
        if (pControl->m_eIdentification == iID)
            pControl->SetState(iState);
}

void VehicleBase::SetControlValue(int iID, float fValue)
{
    // Only controls without states take a value, as their needle is set directly; those with
    // states go through SetControlState.
    for (VehicleControlEntity* pControl : m_Controls)
        if (pControl->m_eIdentification == iID && pControl->GetStateCount() == 0)
            pControl->SetNeedleValue(fValue);
}

void VehicleBase::SetDisplayText(const char* szText, int iLine)
{
    // Every matrix display gets the text, and the cast relies on the tag. SetText takes the line
    // first, the reverse of the order here.
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        if (pComponent->tag == VehicleComponentData::TAG_MATRIX_DISPLAY)
            static_cast<VehicleMatrixDisplayComponent&>(*pComponent).SetText(iLine, szText);
}

void VehicleBase::SelectMirror(int iIndex)
{
    // Each mirror's flag is written, not just the chosen one's, so the former selection is cleared
    // in the same pass. Entries without a mirror object are skipped.
    for (size_t i = 0; i < m_Mirrors.size(); ++i)
        if (m_Mirrors[i]->m_pMirror)
            m_Mirrors[i]->m_pMirror->m_bSelected = static_cast<int>(i) == iIndex;
    m_iSelectedMirror = iIndex;
}

void VehicleBase::DeselectMirrors()
{
    // No mirror has index -1, so the pass clears every flag and stores -1 as the mark for no
    // selection.
    SelectMirror(-1);
}
