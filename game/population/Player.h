// The player: his character on foot, the vehicle he drives, the camera mode, what he points at,
// his inventory and HUD panels, the mix of inside and outside sound and his waking values.
// Exists from the start to the end of a game; the game manager holds the only one.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisEntityHandle.h"

#include <cstdint>
#include <memory>

class AIRaycaster;
class Camera;
class HUDContext;
class Inventory;
class ItemComponent;
class KeyControlledCharacter;
class Variable;
class VehicleBase;
class VisBaseEntity_cl;

class Player
{
public:
    static constexpr int CAMERA_NONE = 0;
    static constexpr int CAMERA_ON_FOOT = 1;
    static constexpr int CAMERA_VEHICLE = 2;
    static constexpr int CAMERA_SPECTATOR = 3;
    // m_iCameraKind: which camera he last switched to.
    static constexpr int CAMERA_KIND_PLAYER = 0;
    static constexpr int CAMERA_KIND_VEHICLE = 1;

    // m_iFlags. Character created: set by the entity loader when it made a new character, cleared
    // at the next early update; meanwhile the player's vehicles exclude collisions with it again.
    static constexpr uint32_t FLAG_CHARACTER_CREATED = 1u << 0;
    static constexpr uint32_t FLAG_INPUT_LOCKED = 1u << 1;
    static constexpr uint32_t FLAG_GREETING_AWAITED = 1u << 2;
    static constexpr uint32_t FLAG_TIRED = 1u << 10;

    // m_iModeFlags: the open windows and the car wash.
    static constexpr uint32_t MODE_PETROL_STATION_WINDOW = 1u << 0;
    static constexpr uint32_t MODE_IN_CAR_WASH = 1u << 1;
    static constexpr uint32_t MODE_WASH_WATER = 1u << 2;
    static constexpr uint32_t MODE_SHOP_WINDOW = 1u << 3;
    static constexpr uint32_t MODE_SUNGLASSES_WINDOW = 1u << 4;
    static constexpr uint32_t MODE_VAN_WINDOW = 1u << 5;
    static constexpr uint32_t MODE_APARTMENT_WINDOW = 1u << 6;
    static constexpr uint32_t MODE_SUNGLASSES_SELECTION = 1u << 7;
    static constexpr uint32_t MODE_NEWSPAPER_WINDOW = 1u << 8;
    static constexpr uint32_t MODE_QUICK_TRIP_WINDOW = 1u << 9;
    static constexpr uint32_t MODE_ALARM_CLOCK_WINDOW = 1u << 11;

    // m_eInsideType
    static constexpr int SOUND_INSIDE_APPARTEMENT = 0;
    static constexpr int SOUND_INSIDE_VEHICLE = 1;

    // The view bit his vehicle's entity is drawn with only while he sits in it.
    static constexpr uint32_t VISIBLE_DRIVER_VIEW = 8;
    // Above this speed (m/s, either way) the vehicle's key does not let him out.
    static constexpr float MAX_LEAVING_SPEED = 1.0f;
    // The view a character who got out is seen in.
    static constexpr int LEAVING_VIEW = 31;
    // How far the pick ray reaches from the camera.
    static constexpr float PICK_DISTANCE = 500.0f;
    // The inside sound's targets move by this much per second.
    static constexpr float SOUND_MIX_RATE = 1.0f;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The early step, once the frame's input is read and before the think functions: the driven
    // vehicle takes the driver's controls, so that its think moves the wheels by them.
    void ReadInput();
    // The per-frame player step after the physics.
    void Update();
    void HandleInteraction();

    // With a vehicle he gets in (his character on foot leaves the scene); with none he leaves
    // the one he drives (nothing when on foot).
    void SetVehicle(VehicleBase* pVehicle);
    // Makes the mode's camera the game's active camera with the view. Without force the same mode
    // keeps its camera and only changes the view. Nothing while input is locked.
    void SetCameraMode(int iMode, int iView, bool bForce);
    // The vehicle he may get into from where his character stands, or null.
    VehicleBase* FindEnterableVehicle() const;
    // Whether his character stands in the vehicle's collision box (bounds included); without a
    // character, whether it is the vehicle he drives.
    bool IsCharacterInVehicleBox(const VehicleBase* pVehicle) const;
    void RemoveCharacter();
    // The driver's answer to a boarding passenger: 0 friendly, 1 neutral, 2 unfriendly.
    void Greet(int iAnswer);
    // The answer's voice: with an odd draw (of 0 to 9) the mood's neutral category, with an even
    // one the category of the time of day (a fraction of the day).
    static int ChooseAnswerCategory(int iRandom, float fTimeOfDay);
    void CloseHUDPanels();
    void ShowMapPanel();
    void SetSunglasses();
    void UpdateTiredness();

    bool IsCharacterCreated() const { return (m_iFlags & FLAG_CHARACTER_CREATED) != 0; }
    bool IsInputLocked() const { return (m_iFlags & FLAG_INPUT_LOCKED) != 0; }
    // The character on foot, null while he sits in a vehicle or once it has left the scene.
    KeyControlledCharacter* GetCharacter() const;

    VisEntityHandle m_pCharacter;
    VehicleBase* m_pVehicle = nullptr; // the vehicle he drives; none on foot
    int m_iCameraMode = -1;
    uint32_t m_iFlags = 0;
    uint32_t m_iModeFlags = 0;
    int m_iCameraKind = CAMERA_KIND_PLAYER;
    std::unique_ptr<AIRaycaster> m_pRaycaster;
    VisEntityHandle m_pPickedEntity;
    std::unique_ptr<Inventory> m_pInventory;
    VSmartPtr<HUDContext> m_pMapPanel;
    VSmartPtr<HUDContext> m_pVehiclePanel;
    // How much of the inside and the outside sound reaches him, each in [0, 1], their targets,
    // and which kind of inside he is in.
    float m_fInsideWeight = 0.0f;
    float m_fInsideWeightTarget = 0.0f;
    float m_fOutsideFactor = 1.0f;
    float m_fOutsideFactorTarget = 1.0f;
    int m_eInsideType = SOUND_INSIDE_VEHICLE;
    // The game variables of his waking day; null when the game state lacks one.
    Variable* m_pWakingTime = nullptr;
    Variable* m_pTirednessCount = nullptr;
    Variable* m_pDrinkCount = nullptr;
    float m_fMaxWakingTime = 0.0f;
    float m_fYawnTime[4] = {};
    float m_fSleepingTime[4] = {};
    float m_fYawnTimer = 0.0f;
    // Until the player's condition is built, its steps only count their calls.
    int m_iTirednessSteps = 0;

private:
    void ReadGameValues();
    void LookUpVariables();
    void EnterVehicle(VehicleBase& vehicle);
    void LeaveVehicle();
    void RequestLeaving();
    Camera* CreateCamera(int iMode, int iView);
    Camera* CreatePlayerCamera(int iView) const;
    Camera* CreateVehicleCamera(int iView) const;
    Camera* CreateSpectatorCamera();
    void HandleVehicleKeys();
    void HandleMirrorView(int iAction, int iView, bool bNeedsVehicleCamera) const;
    void HandleOnFootKeys(bool bEntered);
    void HandleWindowKeys();
    void ToggleVehiclePanel();
    void CastPickRay();
    void UseItem(ItemComponent& item);
    void MoveSoundMix();
    void UpdateSoundTargets();
    void UpdateDriverFigure() const;
    void UpdateSunglassesSelection();
    void EnterSunglassesSelection(KeyControlledCharacter& character);
    void LeaveSunglassesSelection(KeyControlledCharacter& character);
};
