// The IBIS device beside the driver of a bus or streetcar: it puts the IBIS screen on a surface of
// the device's model, boots it for 3 s when the vehicle's power comes on (its lamp lights for the
// last 2 s) and blanks it at once when the power goes. While the player drives, the switched-on
// screen announces a road accident once the camera is far enough from it. The schedule whose line
// and tour the driver entered is kept here; the vehicle serves passengers only while the screen
// says that route is in service.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleIBISData.h"

class IBISDialog;
class MonitorGUIContext;
class Schedule;
class VisLightSource_cl;
class VisObject3D_cl;
class VisSurface_cl;

class VehicleIBISComponent : public VehicleComponent
{
public:
    static constexpr float BOOT_SECONDS = 3.0f;
    // The lamp lights once less than this is left of the boot.
    static constexpr float LAMP_SECONDS = 2.0f;
    static constexpr const char* LAMP_NODE = "light";
    static constexpr const char* CURSOR_TEXTURE = "GUI\\Textures\\mouseHigh.TGA";
    static constexpr const char* ACCIDENT_DISTANCE_KEY = "AccidentToPlayerDistance";

    // pData null: a record of the defaults (no screen).
    explicit VehicleIBISComponent(VehicleBase* pOwner, const VehicleIBISData* pData = nullptr);
    ~VehicleIBISComponent() override;

    void Init() override;
    void Update() override;
    void Reset() override {}

    // Shows the record's dialog on a screen of its own over the surface (null: a screen drawn
    // nowhere); the device node, when there is one, owns the screen.
    void SetUpScreen(VisSurface_cl* pSurface, VisObject3D_cl* pDeviceNode);

    // What the screen says of the line and tour it shows; false without a screen.
    bool IsRouteInService() const;
    IBISDialog* GetDialog() const { return m_spDialog.GetPtr(); }
    MonitorGUIContext* GetScreen() const { return m_spScreen.GetPtr(); }
    VisLightSource_cl* GetLamp() const { return m_spLamp.GetPtr(); }
    VisObject3D_cl* GetCameraNode() const { return m_pCameraNode; }
    float GetBootTimer() const { return m_fBootTimer; }
    float GetAccidentDistance() const { return m_fAccidentDistance; }

    // The schedule of the line and tour entered on the screen; null for none.
    Schedule* m_pSchedule = nullptr; // not owned

private:
    void Boot();
    void SwitchOff();
    void AnnounceAccident() const;
    void SwitchLamp(bool bOn) const;

    VehicleIBISData m_defaults;
    const VehicleIBISData& m_data;
    VSmartPtr<MonitorGUIContext> m_spScreen;
    VSmartPtr<IBISDialog> m_spDialog;
    VSmartPtr<VisLightSource_cl> m_spLamp;
    VisObject3D_cl* m_pCameraNode = nullptr; // a node of the vehicle, which outlives its components
    float m_fBootTimer = BOOT_SECONDS;
    float m_fAccidentDistance = 0.0f; // Config\World.xml, read once at Init
};
