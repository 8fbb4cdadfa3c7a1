// A clickable or animated part of a cab (switch, button, lever, lamp or needle), placed in the
// vehicle's prefab below the vehicle entity. Its states are child objects "0", "1", ...; one
// without states but with rotation angles is a needle turned on a pivot of its own. On its first
// think it joins the control list of the vehicle at the top of its hierarchy, which picks it with
// the mouse and sets its states and needle values.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"

#include <string>

class VehicleControlEntity : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(VehicleControlEntity)
    V_DECLARE_VARTABLE

public:
    // What a control stands for: the stored value is the index.
    enum Identification
    {
        DOOR_1,
        DOOR_2,
        ALL_DOORS_CLOSE,
        ALL_DOORS_OPEN,
        PARKING_BRAKE,
        HEADLIGHT,
        DIMMED_HEADLIGHT,
        DRIVER_LIGHT,
        PASSENGER_LIGHT,
        AIRCONDITION,
        HORN,
        KNEELING,
        LIFTING,
        DRIVER_WINDOW,
        HAZARDLIGHTS,
        GEAR_SHIFT,
        GEAR_SHIFT0,
        GEAR_SHIFT1,
        GEAR_SHIFT2,
        GEAR_SHIFT3,
        GEAR_SHIFT4,
        BUSSTOP_BRAKE,
        BOW_COLLECTOR,
        IBIS_CAM,
        FAREBOX_CAM,
        DISPLAY_SWITCH,
        MAIN_PRESSURE_DISPLAY,
        BRAKE_PRESSURE_DISPLAY,
        SPEED_DISPLAY,
        RPM_DISPLAY,
        FUEL_DISPLAY,
        DOOR_1_DISPLAY,
        DOOR_2_DISPLAY,
        MOTOR_PROBLEM_DISPLAY,
        KNEELING_DISPLAY,
        LIFTING_DISPLAY,
        BATTERY_DISPLAY,
        FAKE0,
        FAKE1,
        FAKE2,
        FAKE3,
        FAKE4,
        FAKE5,
        FAKE6,
        FAKE7,
        FAKE8,
        FAKE9,
        IDENTIFICATION_COUNT
    };
    static constexpr uint8_t STORED_VERSION = 1;
    static constexpr const char* STRINGS_FILE = "Strings\\GameStrings.xml";

    VehicleControlEntity();

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    void Serialize(VArchive& ar) override;

    // Counts the states, shows the initial one, joins the vehicle, makes a needle's pivot and
    // reads the tooltip.
    void Initialize();
    // Shows the state's child (and its entities and lights) and hides the others; nothing
    // without states or for a state beyond them.
    void SetState(int iState);
    // A needle's turn: the maximum angles times fValue over the maximum value. A maximum value
    // of 0 or one that is not a number leaves the needle at rest.
    void SetNeedleValue(float fValue);
    std::string GetText() const { return m_sText; }

    bool IsInitialised() const { return m_bInitialised; }
    int GetCurrentState() const { return m_iCurrentState; }
    int GetStateCount() const { return m_iStateCount; }
    VisBaseEntity_cl* GetPivot() const { return m_pPivot; }

    int m_iInitialState = 0;
    Identification m_eIdentification = DOOR_1;
    bool m_bIsControlable = true;
    bool m_bIsPushControl = false;
    float m_vMaxRotatingAngles[3] = {0, 0, 0};
    float m_fMaxRotatingValue = 1.0f;

private:
    void CountStates();
    void RegisterWithVehicle();
    void CreatePivot();
    void ReadTooltip();

    bool m_bInitialised = false;
    int m_iCurrentState = 0;
    int m_iStateCount = 0;
    VisBaseEntity_cl* m_pPivot = nullptr;
    std::string m_sText;
};
