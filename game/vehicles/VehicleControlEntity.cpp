/*
 * Runs the cab controls: those with numbered children show one child per state, and those with
 * only rotation angles turn as needles. The first think does the whole setup once, from counting
 * the states to loading the tooltip. From then on the control reacts to calls of SetState and
 * SetNeedleValue. The state count decides the kind: a control with states gets no pivot, and
 * SetState does nothing on one without. Serialize stores the settings alone, while state count,
 * pivot and text come from the setup.
 */
#include "game/vehicles/VehicleControlEntity.h"

#include "engine/base/VArchive.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "game/core/StringTable.h"
#include "game/vehicles/VehicleBase.h"

#include <tinyxml.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

// The names in the enum text below must keep the order of Identification, because Serialize stores
// the number. A name inserted in the middle would change what later numbers in existing data stand
// for.
V_IMPLEMENT_TYPE(VehicleControlEntity, VisBaseEntity_cl)

V_BEGIN_VARTABLE(VehicleControlEntity)
V_VARIABLE_ENUM(m_eIdentification,
                "DOOR_1,DOOR_2,ALL_DOORS_CLOSE,ALL_DOORS_OPEN,PARKING_BRAKE,HEADLIGHT,DIMMED_HEADLIGHT,"
                "DRIVER_LIGHT,PASSENGER_LIGHT,AIRCONDITION,HORN,KNEELING,LIFTING,DRIVER_WINDOW,HAZARDLIGHTS,"
                "GEAR_SHIFT,GEAR_SHIFT0,GEAR_SHIFT1,GEAR_SHIFT2,GEAR_SHIFT3,GEAR_SHIFT4,BUSSTOP_BRAKE,"
                "BOW_COLLECTOR,IBIS_CAM,FAREBOX_CAM,DISPLAY_SWITCH,MAIN_PRESSURE_DISPLAY,"
                "BRAKE_PRESSURE_DISPLAY,SPEED_DISPLAY,RPM_DISPLAY,FUEL_DISPLAY,DOOR_1_DISPLAY,DOOR_2_DISPLAY,"
                "MOTOR_PROBLEM_DISPLAY,KNEELING_DISPLAY,LIFTING_DISPLAY,BATTERY_DISPLAY,FAKE0,FAKE1,FAKE2,"
                "FAKE3,FAKE4,FAKE5,FAKE6,FAKE7,FAKE8,FAKE9",
                "DOOR_1", "Type of Control")
V_VARIABLE(m_iInitialState, "0", "The Initial State")
V_VARIABLE(m_bIsControlable, "TRUE", "TRUE if the entity is clickable")
V_VARIABLE(m_bIsPushControl, "FALSE", "TRUE if the button only is pressed while it is clicked")
V_VARIABLE(m_vMaxRotatingAngles, "0,0,0", "max rotation value")
V_VARIABLE(m_fMaxRotatingValue, "1.0", "The value at the maximum rotation")
V_END_VARTABLE(VehicleControlEntity)

namespace {

// The tooltip keys of the first identifications; the others show no tooltip. The two
// all-doors controls show each other's text, as the cabs label them.
constexpr const char* TOOLTIP_KEYS[] = {"FrontDoors",      "BackDoors",    "OpenDoors",   "CloseDoors",
                                        "ParkingBrake",    "HeadLight",    "DimmedLight", "DriversLight",
                                        "PassengersLight", "AirCondition", "Horn",        "Kneeling",
                                        "Lifting",         "DriverWindow"};

// Angles nearer zero than this make no needle.
constexpr float NEEDLE_EPSILON = 0.0001f;
constexpr uint32_t SHOWN = 255;
constexpr uint32_t HIDDEN = 0;

// Searches one level down and compares the whole key, so "1" does not match "10".
VisObject3D_cl* FindDirectChild(const VisObject3D_cl& parent, const std::string& name)
{
    for (VisObject3D_cl* pChild : parent.GetChildren())
        if (name == pChild->GetObjectKey())
            return pChild;
    return nullptr;
}

// A state child and what hangs directly below it follow the state.
void ShowStateChild(VisObject3D_cl& child, bool bShown)
{
    if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(&child))
        pEntity->SetVisibleBitmask(bShown ? SHOWN : HIDDEN);
    // Runs even if the child itself is no entity, so a plain object can group the parts of a
    // state. Objects deeper than this level are not switched here.
    for (VisObject3D_cl* pBelow : child.GetChildren()) {
        if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(pBelow))
            pEntity->SetVisibleBitmask(bShown ? SHOWN : HIDDEN);
        else if (auto* pLight = dynamic_cast<VisLightSource_cl*>(pBelow))
            pLight->SetEnabled(bShown);
    }
}

} // namespace

VehicleControlEntity::VehicleControlEntity() = default;

// In the editor this leaves thinking off and so does not start the setup.
void VehicleControlEntity::InitFunction()
{
    if (!VisEditor::IsActive())
        SetThinkFunctionStatus(true);
}

void VehicleControlEntity::DeInitFunction()
{
    SetThinkFunctionStatus(false);
}

void VehicleControlEntity::ThinkFunction()
{
    // A second Initialize would enter the control in the vehicle's list twice.
    if (m_bInitialised)
        return;
    Initialize();
    m_bInitialised = true;
}

void VehicleControlEntity::Serialize(VArchive& ar)
{
    VisBaseEntity_cl::Serialize(ar);
    // The same chain of Exchange calls saves and loads, so its order and the widths of these
    // locals are the stored layout. The enum and the bools travel as int32_t.
    uint8_t iVersion = STORED_VERSION;
    int32_t iIdentification = m_eIdentification;
    int32_t iControlable = m_bIsControlable, iPush = m_bIsPushControl;
    VisVector_cl vAngles = ToVec3(m_vMaxRotatingAngles);
    int32_t iInitialState = m_iInitialState;
    ar.Exchange(iVersion).Exchange(iInitialState).Exchange(iIdentification).Exchange(iControlable);
    ar.Exchange(iPush).Exchange(vAngles).Exchange(m_fMaxRotatingValue);
    // Saving has nothing to copy back, and after a failed read the fields below keep their values.
    if (ar.IsSaving() || ar.IsFailed())
        return;
    m_iInitialState = iInitialState;
    m_eIdentification = static_cast<Identification>(iIdentification);
    m_bIsControlable = iControlable != 0;
    m_bIsPushControl = iPush != 0;
    FromVec3(vAngles, m_vMaxRotatingAngles);
}

void VehicleControlEntity::Initialize()
{
    // The count must come first: SetState returns at once while it is 0, and CreatePivot builds a
    // pivot only when it is 0.
    CountStates();
    if (m_iStateCount > 0)
        SetState(m_iInitialState);
    RegisterWithVehicle();
    CreatePivot();
    ReadTooltip();
}

void VehicleControlEntity::CountStates()
{
    m_iStateCount = 0;
    // Stops at the first gap: children "0", "1" and "3" give 2, and SetState then leaves "3"
    // alone.
    while (FindDirectChild(*this, std::to_string(m_iStateCount)))
        ++m_iStateCount;
}

// Only the drivable vehicles pick controls: one under a trailer belongs to no list.
void VehicleControlEntity::RegisterWithVehicle()
{
    // Only the topmost object is tested, so a vehicle that itself hangs below something else is
    // not found. Without a parent the control tests itself and joins no list.
    VisObject3D_cl* pTop = this;
    while (pTop->GetParent())
        pTop = pTop->GetParent();
    auto* pVehicle = dynamic_cast<VehicleBase*>(pTop);
    if (pVehicle && pVehicle->m_iTypeTag != VehicleBase::TAG_TRAILER)
        pVehicle->m_Controls.push_back(this);
}

// The needle turns on a pivot standing where it stood, so its value is its own local turn.
void VehicleControlEntity::CreatePivot()
{
    if (m_iStateCount > 0)
        return;
    bool bTurns = false;
    // One axis is enough, and fabs lets negative angles count: 0, 0, -270 makes a needle.
    for (float fAngle : m_vMaxRotatingAngles)
        bTurns = bTurns || std::fabs(fAngle) >= NEEDLE_EPSILON;
    if (!bTurns)
        return;
    m_pPivot = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", GetPosition());
    if (!m_pPivot)
        return;
    // The pivot takes over the needle's rotation before the needle is hung below it, giving the
    // chain parent, pivot, needle. Zeroing the needle's local turn then makes the pivot's
    // orientation the rest position from which SetNeedleValue turns.
    m_pPivot->SetRotationMatrix(GetRotationMatrix());
    if (VisObject3D_cl* pParent = GetParent())
        m_pPivot->AttachToParent(pParent);
    AttachToParent(m_pPivot);
    const float rest[3] = {0, 0, 0};
    SetLocalOrientation(rest);
}

void VehicleControlEntity::ReadTooltip()
{
    m_sText.clear();
    // The identification is the index into the 14 keys: DRIVER_WINDOW at 13 is the last with a
    // text, and HAZARDLIGHTS at 14 keeps it empty. VehicleBase::PickControls draws nothing for an
    // empty text.
    if (m_eIdentification < 0 || m_eIdentification >= static_cast<int>(std::size(TOOLTIP_KEYS)))
        return;
    TiXmlDocument doc;
    StringTable::Load(STRINGS_FILE, doc);
    m_sText = StringTable::GetString(doc, TOOLTIP_KEYS[m_eIdentification]);
}

void VehicleControlEntity::SetState(int iState)
{
    if (m_iStateCount == 0 || iState >= m_iStateCount)
        return;
    // Reached only past the check, so a refused state leaves the current one. With three states,
    // iState 1 shows child "1" and hides "0" and "2".
    m_iCurrentState = iState;
    for (int i = 0; i < m_iStateCount; ++i)
        if (VisObject3D_cl* pChild = FindDirectChild(*this, std::to_string(i)))
            ShowStateChild(*pChild, i == iState);
}

void VehicleControlEntity::SetNeedleValue(float fValue)
{
    glm::vec3 euler(0.0f);
    // Keeps the division from a zero or non-finite maximum. With angles 0, 0, 270 and a maximum of
    // 120, a value of 60 gives 135 on the last axis. Nothing is clamped: 150 gives 337.5.
    if (m_fMaxRotatingValue != 0.0f && std::isfinite(m_fMaxRotatingValue))
        euler = ToVec3(m_vMaxRotatingAngles) * (fValue / m_fMaxRotatingValue);
    // The turn is set from rest each time and does not add to the previous one.
    SetLocalOrientation(glm::value_ptr(euler));
}
