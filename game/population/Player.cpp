/*
 * Moves the player between two states, a character entity on foot and the driver of a vehicle, and
 * keeps what goes with them: entities, HUD panels and waking values. ReadInput hands the driven
 * vehicle its controls early in the frame; Update later runs the vehicle's own input handling,
 * then the keys, the sound mix and the driver figure. Getting in happens at once: SetVehicle
 * removes the character and marks the vehicle. Getting out through RequestLeaving first posts a
 * spawn request built from the vehicle's placement and only then lets the vehicle go, so for a
 * while there is neither character nor vehicle. Code that uses either must therefore test for
 * null.
 */
#include "game/population/Player.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Inventory.h"
#include "game/gameplay/Variable.h"
#include "game/population/AIRaycaster.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/ui/HUDContext.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TransportSections.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int INVENTORY_CAPACITY = 20;
constexpr const char* GAME_VALUES = "Strings\\GameValues.xml";
constexpr const char* MAP_PANEL = "MAP";
// How near to a vehicle's "driverEntry" he must stand to get in, in the ground plane.
constexpr float ENTRY_REACH = 100.0f;
// Three times the normal reach, because streetcars and cable cars are judged by distance alone,
// without the box test other transport vehicles must pass.
constexpr float RAIL_ENTRY_REACH = 300.0f;
// Where a character who leaves a vehicle without a "driverEntry" node stands: beside the driver's
// side of its collision box, this far out.
constexpr float BESIDE_VEHICLE = 100.0f;
// The visible bit the driver's view of his vehicle is drawn in, and the one the doors clear.
constexpr uint32_t DRIVER_AND_DOOR_VIEW_BITS = 0x4 | Player::VISIBLE_DRIVER_VIEW;

// Waking values when Strings\GameValues.xml lacks them: a day and a half awake before he is
// tired out, yawning more often and longer as it wears on.
constexpr float DEFAULT_MAX_WAKING_TIME = 1.5f;
constexpr float DEFAULT_YAWN_TIME[4] = {300.0f, 180.0f, 90.0f, 45.0f};
constexpr float DEFAULT_SLEEPING_TIME[4] = {0.5f, 1.0f, 2.0f, 3.0f};

// Gives the log a printable name even when the type has none, since a null must not reach a %s.
const char* NameOf(const VehicleBase& vehicle)
{
    const char* szName = TypeName(vehicle);
    return szName ? szName : "vehicle";
}

// Drops the third component, the height, so that a raised driver's entry does not count as farther
// away.
glm::vec2 GroundPlane(const float position[3])
{
    return {position[0], position[1]};
}

// Four numbers of a GameValues key ("a,b,c,d"); the defaults, with a warning, when it has fewer.
void ReadFourFloats(const TiXmlDocument& values, const char* szKey, const float defaults[4], float out[4])
{
    const std::string text = StringTable::GetString(values, szKey);
    // The count has to be exactly 4. "300, 180, 90, 45" passes, while "300,180" gives 2 after
    // already writing two numbers, which is why the copy below replaces all four and never mixes
    // read values with defaults.
    if (std::sscanf(text.c_str(), "%f , %f , %f , %f", &out[0], &out[1], &out[2], &out[3]) == 4)
        return;
    VMessageLog::Warning("Player - %s has no four values in %s: the defaults are used", szKey, GAME_VALUES);
    std::copy_n(defaults, 4, out);
}

} // namespace

Player::Player()
    : m_pRaycaster(std::make_unique<AIRaycaster>()),
      m_pInventory(std::make_unique<Inventory>(INVENTORY_CAPACITY))
{
    LookUpVariables();
    ReadGameValues();
}

Player::~Player()
{
    if (VisBaseEntity_cl* pCharacter = m_pCharacter.Get())
        VisEntityManager::Instance().RemoveEntity(pCharacter);
    // The vehicle he still sits in leaves the world together with him; one he got out of before is
    // not touched here.
    if (m_pVehicle && m_pVehicle->m_pOwner)
        VisEntityManager::Instance().RemoveEntity(m_pVehicle->m_pOwner);
    m_pPickedEntity.Reset();
    CloseHUDPanels();
}

void Player::LookUpVariables()
{
    // Runs once, from the constructor. Without a game state at that moment the three pointers stay
    // null, so whoever uses them must check.
    const GameState* pState = GameStateManager::Instance().m_pGameState;
    if (!pState)
        return;
    m_pWakingTime = pState->FindVariable("V_WakingTime");
    m_pTirednessCount = pState->FindVariable("V_TirednessCount");
    m_pDrinkCount = pState->FindVariable("V_DrinkCount");
}

void Player::ReadGameValues()
{
    TiXmlDocument values;
    StringTable::Load(GAME_VALUES, values);
    m_fMaxWakingTime = StringTable::GetFloat(values, "MaxWakingTime");
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // a plain <= 0 would let NaN through.
    if (!(m_fMaxWakingTime > 0.0f)) {
        VMessageLog::Warning("Player - no MaxWakingTime above 0 in %s: %.1f is used", GAME_VALUES,
                             double(DEFAULT_MAX_WAKING_TIME));
        m_fMaxWakingTime = DEFAULT_MAX_WAKING_TIME;
    }
    ReadFourFloats(values, "PlayerYawnTime", DEFAULT_YAWN_TIME, m_fYawnTime);
    ReadFourFloats(values, "PlayerSleepingTime", DEFAULT_SLEEPING_TIME, m_fSleepingTime);
    m_fYawnTimer = 0.0f;
}

KeyControlledCharacter* Player::GetCharacter() const
{
    // Null also when the handle refers to an entity of another class, not only when it is empty.
    return dynamic_cast<KeyControlledCharacter*>(m_pCharacter.Get());
}

void Player::ReadInput()
{
    if (m_pVehicle)
        m_pVehicle->ReadDriverInput();
}

void Player::Update()
{
    // The vehicle goes first: one he leaves in this frame still handles its input here, and one he
    // gets into waits until the next frame. The driver figure comes after the interaction, so it
    // already follows the view and vehicle chosen by this frame's keys.
    if (m_pVehicle)
        m_pVehicle->HandleInput();
    HandleInteraction();
    MoveSoundMix();
    UpdateSoundTargets();
    UpdateDriverFigure();
    UpdateTiredness();
    UpdateSunglassesSelection();
}

void Player::UpdateTiredness()
{
    ++m_iTirednessSteps;
}

void Player::RemoveCharacter()
{
    if (VisBaseEntity_cl* pCharacter = m_pCharacter.Get())
        VisEntityManager::Instance().RemoveEntity(pCharacter);
    m_pCharacter.Reset();
}

bool Player::IsCharacterInVehicleBox(const VehicleBase* pVehicle) const
{
    const VisBaseEntity_cl* pCharacter = m_pCharacter.Get();
    if (!pCharacter)
        return pVehicle == m_pVehicle;
    static const float none[3] = {0, 0, 0};
    // With a character present, a null vehicle gives false before anything is called on it.
    return pVehicle && pVehicle->IsPointInBox(pCharacter->GetPosition(), none, none);
}

// Takes the first vehicle in the manager's order that passes, not the nearest one. Vehicles
// without a driver entry node are skipped.
VehicleBase* Player::FindEnterableVehicle() const
{
    const VisBaseEntity_cl* pCharacter = m_pCharacter.Get();
    if (!pCharacter)
        return nullptr;
    const glm::vec2 at = GroundPlane(pCharacter->GetPosition());
    for (const auto& pRecord : VehicleManager::Instance().m_PlayerVehicles) {
        VehicleBase* pVehicle = pRecord->vehicle;
        if (!pVehicle || !pVehicle->m_pDriverEntry)
            continue;
        const bool bOnRails = pVehicle->IsStreetCar() || pVehicle->IsCableCar();
        const bool bTransport = pVehicle->m_pData && pVehicle->m_pData->transportVehicle;
        // For a bus-like transport vehicle, being near the driver's entry is not enough: he must
        // already stand inside its box, so he cannot get in from the street through the wall.
        if (bTransport && !bOnRails && !IsCharacterInVehicleBox(pVehicle))
            continue;
        const float fReach = bOnRails ? RAIL_ENTRY_REACH : ENTRY_REACH;
        // Strictly less than the reach. With the entry 30 and 40 units away along the two ground
        // axes the distance is 50, which is enough for the reach of 100; exactly 100 is not.
        if (glm::distance(at, GroundPlane(pVehicle->m_pDriverEntry->GetPosition())) < fReach) {
            // A side effect of a successful search: the vehicle is marked as not entered at the
            // back, before anyone has actually got in.
            pVehicle->m_bEnteredAtBack = false;
            return pVehicle;
        }
    }
    return nullptr;
}

void Player::SetVehicle(VehicleBase* pVehicle)
{
    if (pVehicle)
        EnterVehicle(*pVehicle);
    else if (m_pVehicle)
        LeaveVehicle();
}

void Player::EnterVehicle(VehicleBase& vehicle)
{
    RemoveCharacter();
    m_pVehicle = &vehicle;
    vehicle.SetPlayerInside(true);
    VMessageLog::SystemMessage("Player - in the %s", NameOf(vehicle));
    if (VisBaseEntity_cl* pOwner = vehicle.m_pOwner) {
        // The recursive clear must come before the bit is set, or it would take away what the next
        // line gives the owner. An owner mask of 0x0F becomes 0x03 and then 0x0B.
        GameManager::RemoveVisibleBitsRecursive(pOwner, DRIVER_AND_DOOR_VIEW_BITS);
        pOwner->SetVisibleBitmask(pOwner->GetVisibleBitmask() | VISIBLE_DRIVER_VIEW);
    }
}

void Player::LeaveVehicle()
{
    // Needs m_pVehicle to be set, which SetVehicle checks. The pointer is cleared last because
    // every step before it, the log line included, still uses the vehicle.
    if (m_pVehicle->m_pDriver)
        m_pVehicle->m_pDriver->SetVisibleBitmask(0);
    m_pVehicle->SetPlayerInside(false);
    if (VisBaseEntity_cl* pOwner = m_pVehicle->m_pOwner)
        pOwner->SetVisibleBitmask(pOwner->GetVisibleBitmask() & ~VISIBLE_DRIVER_VIEW);
    VMessageLog::SystemMessage("Player - out of the %s", NameOf(*m_pVehicle));
    m_pVehicle = nullptr;
}

// The character comes back at the next early update, where the entity loader makes it from the
// request and switches to the on-foot camera.
void Player::RequestLeaving()
{
    // Kept as a reference because SetVehicle(nullptr) at the end clears m_pVehicle. The caller
    // makes sure that he is in a vehicle.
    VehicleBase& vehicle = *m_pVehicle;
    CharacterSpawnRequest request;
    request.type = VFourCC("PLAY");
    request.modelName = GameManager::Instance().m_szPlayerModel;
    request.view = LEAVING_VIEW;
    if (const VisObject3D_cl* pEntry = vehicle.m_pDriverEntry) {
        pEntry->GetPosition(request.position);
        pEntry->GetDirection(request.direction);
    } else {
        // Entered through the loader's enter-now, a vehicle may lack the node: he steps out
        // beside its driver's side instead of inside its body.
        const glm::mat4 world = vehicle.GetWorldMatrix();
        // Works in the vehicle's own space and then transforms to the world. With a box reaching
        // to 90 on the second axis he stands at 190, at the height of the box's bottom. The w of 1
        // applies the vehicle's position to the point; the w of 0 keeps it out of the direction.
        // Without a mesh both box values count as 0.
        const VisModel_cl* pModel = vehicle.m_pOwner ? vehicle.m_pOwner->GetMesh() : nullptr;
        const float fSide = pModel ? pModel->GetCollisionBoundingBox().max[1] : 0.0f;
        const float fFloor = pModel ? pModel->GetCollisionBoundingBox().min[2] : 0.0f;
        const glm::vec4 at = world * glm::vec4(0.0f, fSide + BESIDE_VEHICLE, fFloor, 1.0f);
        const glm::vec4 forward = world * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
        std::copy_n(&at[0], 3, request.position);
        std::copy_n(&forward[0], 3, request.direction);
    }
    PostCreateCharacterMessage(request);
    // A car is left with its parking brake on and the hand brake's full force, or a force of 0
    // when its data is not a VehicleData.
    if (vehicle.m_iTypeTag == VehicleBase::TAG_CAR)
        if (auto* pCar = dynamic_cast<VehicleEntity*>(&vehicle)) {
            pCar->m_iControlFlags |= VehicleBase::CONTROL_PARKING_BRAKE;
            const auto* pData = dynamic_cast<const VehicleData*>(vehicle.m_pData);
            pCar->m_fBrakeForce = pData ? pData->maxHandBrake : 0.0f;
        }
    SetVehicle(nullptr);
}

// Each panel is deactivated before its reference is dropped. Empty pointers are skipped, so
// calling this repeatedly does no harm.
void Player::CloseHUDPanels()
{
    for (VSmartPtr<HUDContext>* pPanel : {&m_pMapPanel, &m_pVehiclePanel}) {
        if (*pPanel)
            (*pPanel)->Deactivate();
        *pPanel = nullptr;
    }
}

void Player::ShowMapPanel()
{
    // Closes the vehicle panel as well, so the map is the only one of the two left open.
    CloseHUDPanels();
    m_pMapPanel = HUDContext::CreateByName(MAP_PANEL);
    m_pMapPanel->Activate();
}
