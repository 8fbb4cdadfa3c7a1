// The player: his character on foot, the vehicle he drives, the camera mode and his HUD panels.
// Exists from the start to the end of a game.
#pragma once

class VisBaseEntity_cl;
class HUDContext;
class VehicleBase;

class Player
{
public:
    static constexpr int CAMERA_NONE = 0;
    static constexpr int CAMERA_ON_FOOT = 1;
    static constexpr int CAMERA_VEHICLE = 2;
    static constexpr int CAMERA_SPECTATOR = 3;

    Player() = default;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Update() {}

    VisBaseEntity_cl* m_pCharacter = nullptr;
    VehicleBase* m_pVehicle = nullptr; // the vehicle he drives; none on foot
    int m_iCameraMode = CAMERA_NONE;
    // 1 while the active camera is the vehicle camera of the current vehicle: only then do the
    // vehicle's camera-view keys switch views.
    int m_iCameraIndicator = 0;
    int m_iFlags = 0;
    // How much of the world's sound reaches the player outside and inside (a vehicle or a
    // building), each in [0, 1], and which kind of inside he is in (1 a vehicle).
    float m_fInteriorSoundLevel = 0.0f;
    float m_fExteriorSoundLevel = 1.0f;
    int m_iInteriorKind = 0;
    // Set while the car wash washes the player's vehicle: its windows get rain in any weather.
    bool m_bWashing = false;
    HUDContext* m_pMapPanel = nullptr;
    HUDContext* m_pVehiclePanel = nullptr;
};
