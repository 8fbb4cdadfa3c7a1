// The player: his character on foot, the vehicle he drives, the camera mode and his HUD panels.
// Exists from the start to the end of a game.
#pragma once

#include <cstdint>

class Camera;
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
    // m_iFlags. Character created: set by the entity loader when it made a new character, cleared
    // at the next early update; meanwhile the player's vehicles exclude collisions with it again.
    static constexpr int FLAG_CHARACTER_CREATED = 1 << 0;
    static constexpr int FLAG_INPUT_LOCKED = 1 << 1;
    // The view bit his vehicle's entity is drawn with only while he sits in it.
    static constexpr uint32_t VISIBLE_DRIVER_VIEW = 8;

    Player() = default;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The early step, once the frame's input is read and before the think functions: the driven
    // vehicle takes the driver's controls, so that its think moves the wheels by them.
    void ReadInput();
    // The per-frame player step after the physics: the driven vehicle's mirrors, cockpit picking
    // and views.
    void Update();

    // With a vehicle he enters it; with none he leaves the one he drives (nothing when on foot).
    void SetVehicle(VehicleBase* pVehicle);
    // Makes the mode's camera the game's active camera with the view. Without force the same mode
    // keeps its camera and only changes the view. Nothing while input is locked.
    void SetCameraMode(int iMode, int iView, bool bForce);
    bool IsCharacterCreated() const { return (m_iFlags & FLAG_CHARACTER_CREATED) != 0; }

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

private:
    Camera* CreateCamera(int iMode, int iView) const;
    Camera* CreatePlayerCamera(int iView) const;
    Camera* CreateVehicleCamera(int iView) const;
    Camera* CreateSpectatorCamera() const;
};
