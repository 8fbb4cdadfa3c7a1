// The driver's input the vehicle base handles: picking cockpit controls with the mouse along the
// camera's line, the FAKE switches, the mirror keys and the camera-view keys.
#include "ScriptedKeys.h"
#include "VehicleBaseTestSupport.h"

#include "engine/base/VInputCodes.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/ui/InterfaceManager.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/components/AdjustableMirror.h"
#include "game/vehicles/components/VehicleMirrorComponent.h"

#include <optional>
#include <vector>

namespace {

using Key = ScriptedKey;
constexpr Key kToggleMirrorMode{InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_MIRROR_MODE, VKEY_M};
constexpr Key kSelectMirror{InputManager::GROUP_INTERACTION, INTERACTION_SELECT_MIRROR, VKEY_N};
constexpr Key kCrosshair{InputManager::GROUP_INTERACTION, INTERACTION_SHOW_CONTROL_CROSSHAIR, VKEY_C};
constexpr Key kCenterCamera{InputManager::GROUP_INTERACTION, INTERACTION_CENTER_CAMERA, VKEY_Z};
constexpr Key kIBIS{InputManager::GROUP_INTERACTION, INTERACTION_IBIS_CONTROL, VKEY_I};
constexpr Key kFareBox{InputManager::GROUP_INTERACTION, INTERACTION_FARE_BOX_CONTROL, VKEY_F};
constexpr Key kArmature{InputManager::GROUP_CAR, CAR_ARMATURE_CAMERA, VKEY_A};
// SetUp hands this list to the scripted keys, so a key that a test passes to Drive belongs here as
// well.
constexpr Key kKeys[] = {kToggleMirrorMode, kSelectMirror, kCrosshair, kCenterCamera, kIBIS,
                         kFareBox,          kArmature};

// Fixture for one vehicle driven frame by frame: Drive sets keys and mouse buttons and lets the
// vehicle handle them, and the tests then read its action, selection, cursor or camera view.
class VehicleControlPicking : public VehicleBaseTest
{
protected:
    void SetUp() override
    {
        InterfaceManager::Instance().m_bMenuOpen = false;
        // Built here and reset in TearDown, so the scripted keys last exactly as long as one test;
        // that is why the member is optional.
        m_keys.emplace(std::vector<Key>(std::begin(kKeys), std::end(kKeys)));
        g_pGameApp = new GameApp();
        m_vehicle.Init();

        // The camera at the origin looks along +x.
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
        VisRenderContext_cl::GetMainRenderContext().SetCameraRotation(VisMatrix3x3::Identity());
    }
    void TearDown() override
    {
        // Player and camera are members of this fixture. The manager outlives them, so its
        // pointers must be cleared before they are destroyed.
        GameManager::Instance().m_pPlayer = nullptr;
        GameManager::Instance().m_pActiveCamera = nullptr;
        g_pGameApp = nullptr;
        m_keys.reset();
    }

    // One frame of the driver's input with these keys and mouse buttons held.
    void Drive(std::initializer_list<Key> keys = {}, bool bLeft = false, bool bRight = false)
    {
        // Drops the texts of the frame before, so what a test finds afterwards was drawn by this
        // frame alone.
        VisDebugDraw::Instance().Clear();
        m_keys->Frame(keys);
        InputManager::Instance().mouseButtonDown[0] = bLeft;
        InputManager::Instance().mouseButtonDown[1] = bRight;
        // Comes last, since it reads the keys and buttons set above. Presses count when they
        // begin: a key or button held over two calls acts once, which is why tests put a Drive
        // without it between two presses.
        m_vehicle.HandleInput();
    }
    // A button on the camera's line, the given distance ahead.
    VehicleControlEntity& AddButton(VehicleControlEntity::Identification id, float fDistance, int iStates = 0)
    {
        auto* pControl = static_cast<VehicleControlEntity*>(VisEntityManager::Instance().CreateEntity(
            "VehicleControlEntity", m_vehicle.GetPosition(), BUTTON_MODEL));
        // The line runs along the x axis, so the distance is simply x. The entity's origin lies 10
        // below the line, which therefore meets the model above its origin.
        pControl->SetPosition(fDistance, 0, -10);
        pControl->m_eIdentification = id;
        pControl->AttachToParent(&m_vehicle);
        // States must be attached before Initialize counts them.
        for (int i = 0; i < iStates; ++i)
            AddEntity(*pControl, std::to_string(i).c_str());
        pControl->Initialize();
        return *pControl;
    }
    VehicleCamera& DriveWithVehicleCamera()
    {
        // Kind 1 lets the device keys reach the vehicle camera; with kind 0 they leave its view
        // alone.
        m_player.m_iCameraKind = 1;
        GameManager::Instance().m_pPlayer = &m_player;
        GameManager::Instance().m_pActiveCamera = &m_camera;
        return m_camera;
    }

    std::optional<ScriptedKeys> m_keys;
    Player m_player;
    VehicleCamera m_camera;
};

TEST_F(VehicleControlPicking, TheNearerOfTwoControlsOnTheLineIsClickedWhicheverComesFirst)
{
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one first" : "far one first");
        // Removes the buttons of the round before. The list is filled in the order in which
        // controls are initialised, so the order of the AddButton calls decides which one is
        // looked at first.
        m_vehicle.m_Controls.clear();
        if (nearFirst) {
            AddButton(VehicleControlEntity::HORN, 200);
            AddButton(VehicleControlEntity::HEADLIGHT, 400);
        } else {
            AddButton(VehicleControlEntity::HEADLIGHT, 400);
            AddButton(VehicleControlEntity::HORN, 200);
        }
        // Hovering without a mouse button first, so the next frame is a fresh press.
        Drive({kCrosshair});
        Drive({kCrosshair}, true);
        EXPECT_EQ(m_vehicle.m_iCockpitAction, VehicleControlEntity::HORN);
        // Up stands for the left button; the right one gives false.
        EXPECT_TRUE(m_vehicle.m_bCockpitActionUp);
        EXPECT_EQ(m_vehicle.m_iCockpitHeld, VehicleControlEntity::HORN);
        // A single text: the control further back on the line adds no tooltip of its own.
        ASSERT_EQ(VisDebugDraw::Instance().GetTexts().size(), 1u);
        EXPECT_EQ(VisDebugDraw::Instance().GetTexts()[0].text, "Horn");
        EXPECT_EQ(VisDebugDraw::Instance().GetTexts()[0].color.ToARGB(), 0xFFFFFFFFu);
        Drive({kCrosshair}, true);
        EXPECT_EQ(m_vehicle.m_iCockpitAction, -1) << "a held button clicks once";
        EXPECT_EQ(m_vehicle.m_iCockpitHeld, VehicleControlEntity::HORN);
        // Releases the mouse button. Without this frame the second round would begin with it still
        // held, and its click would not count as new.
        Drive();
    }
}

TEST_F(VehicleControlPicking, TheCursorShowsOnlyWithTheCrosshairAndTurnsRedOverAControl)
{
    VehicleControlEntity& button = AddButton(VehicleControlEntity::HORN, 300);
    Drive();
    // Texture and size are already in place while the cursor is hidden; the crosshair key only
    // changes whether it shows.
    EXPECT_FALSE(m_vehicle.m_pCursorMask->IsVisible());
    EXPECT_EQ(m_vehicle.m_pCursorMask->GetTextureFile(), "GUI\\Textures\\mouseHigh.tga");
    EXPECT_EQ(m_vehicle.m_pCursorMask->GetWidth(), 32.0f);
    Drive({kCrosshair});
    EXPECT_TRUE(m_vehicle.m_pCursorMask->IsVisible());
    // Half-transparent red, against half-transparent white when nothing clickable is hit.
    EXPECT_EQ(m_vehicle.m_pCursorMask->GetColor().ToARGB(), 0x80FF0000u);
    // The button stays on the line, so only the flag can explain the white cursor and the missing
    // action.
    button.m_bIsControlable = false;
    Drive({kCrosshair}, false, true);
    EXPECT_EQ(m_vehicle.m_pCursorMask->GetColor().ToARGB(), 0x80FFFFFFu);
    EXPECT_EQ(m_vehicle.m_iCockpitAction, -1) << "not clickable";
    button.SetPosition(1100, 0, -10);
    // Clickable again, which leaves the distance of 1100 as the only reason for no action. The
    // left button is a new press too, since the frame before held the right one.
    button.m_bIsControlable = true;
    Drive({kCrosshair}, true);
    EXPECT_EQ(m_vehicle.m_iCockpitAction, -1) << "beyond the line's 1000";
}

TEST_F(VehicleControlPicking, TheRightButtonClicksDownAndTooltipsFollowTheSetting)
{
    AddButton(VehicleControlEntity::GEAR_SHIFT, 300);
    // Tooltips are switched on, so the empty list below is due to the identification and not to
    // the setting.
    g_pGameApp->m_Settings.ArmatureDesc = true;
    Drive({kCrosshair}, false, true);
    EXPECT_EQ(m_vehicle.m_iCockpitAction, VehicleControlEntity::GEAR_SHIFT);
    EXPECT_FALSE(m_vehicle.m_bCockpitActionUp);
    EXPECT_TRUE(VisDebugDraw::Instance().GetTexts().empty()) << "identification 14 and above have no tooltip";

    // The gear shift is at the same distance as the door button to come and would compete with it
    // for the pick.
    m_vehicle.m_Controls.clear();
    AddButton(VehicleControlEntity::DOOR_1, 300);
    // The reverse case: DOOR_1 does have a tooltip, and only the setting suppresses it.
    g_pGameApp->m_Settings.ArmatureDesc = false;
    Drive({kCrosshair});
    EXPECT_TRUE(VisDebugDraw::Instance().GetTexts().empty());
}

TEST_F(VehicleControlPicking, APushControlShowsStateOneOnlyWhileHeld)
{
    // Two states: 0 at rest and 1 pressed.
    VehicleControlEntity& horn = AddButton(VehicleControlEntity::HORN, 300, 2);
    horn.m_bIsPushControl = true;
    Drive({kCrosshair}, true);
    EXPECT_EQ(horn.GetCurrentState(), 1);
    Drive({kCrosshair});
    EXPECT_EQ(horn.GetCurrentState(), 0);
    Drive({kCrosshair}, true);
    // The mouse button stays down from the frame before and only the crosshair key is let go,
    // which must release the control as well.
    Drive({}, true);
    EXPECT_EQ(horn.GetCurrentState(), 0) << "without the crosshair nothing is held";
}

TEST_F(VehicleControlPicking, AFakeSwitchToggledOnTurnsEveryOneOfItsKindOff)
{
    VehicleControlEntity& clicked = AddButton(VehicleControlEntity::FAKE3, 300, 2);
    // Behind the clicked one and not clickable, so its state can only change through the shared
    // identification. The FAKE4 switch is beyond the line's reach and must keep its state.
    VehicleControlEntity& other = AddButton(VehicleControlEntity::FAKE3, 900, 2);
    VehicleControlEntity& unrelated = AddButton(VehicleControlEntity::FAKE4, 2000, 2);
    other.m_bIsControlable = false;
    // Both FAKE3 switches start at 1, so the first click takes them to 0 and the second back to 1.
    m_vehicle.SetControlState(VehicleControlEntity::FAKE3, 1);
    Drive({kCrosshair}, true);
    EXPECT_EQ(clicked.GetCurrentState(), 0);
    EXPECT_EQ(other.GetCurrentState(), 0);
    // Lets go of the mouse button so that the second click is a new press.
    Drive({kCrosshair});
    Drive({kCrosshair}, true);
    EXPECT_EQ(clicked.GetCurrentState(), 1);
    EXPECT_EQ(other.GetCurrentState(), 1);
    EXPECT_EQ(unrelated.GetCurrentState(), 0);
}

TEST_F(VehicleControlPicking, SelectMirrorCyclesThroughTheMirrorsAndNone)
{
    VehicleMirrorComponent mirrors[3] = {VehicleMirrorComponent(&m_vehicle),
                                         VehicleMirrorComponent(&m_vehicle),
                                         VehicleMirrorComponent(&m_vehicle)};
    // The list's entries point at the local mirrors above. The vehicle lives longer than this
    // function, so the list is emptied at the end of the test, before they go.
    for (VehicleMirrorComponent& mirror : mirrors)
        m_vehicle.m_Mirrors.push_back(std::make_unique<AdjustableMirror>(AdjustableMirror{&mirror}));
    Drive({kSelectMirror});
    EXPECT_EQ(m_vehicle.m_iSelectedMirror, -1) << "only in mirror mode";
    Drive({kToggleMirrorMode});
    // Entering mirror mode also selects the first mirror at once.
    EXPECT_NE(m_vehicle.m_iControlFlags & VehicleBase::CONTROL_MIRROR_MODE, 0u);
    EXPECT_EQ(m_vehicle.m_iSelectedMirror, 0);
    EXPECT_TRUE(mirrors[0].m_bSelected);
    // Starting from 0, the selection runs over the last mirror to none and then round to the first
    // again.
    for (int expected : {1, 2, -1, 0}) {
        Drive();
        Drive({kSelectMirror});
        EXPECT_EQ(m_vehicle.m_iSelectedMirror, expected);
        // The mirrors' own flags must follow the index: one is set, or none at -1.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mirrors[i].m_bSelected, i == expected) << expected << " " << i;
    }
    Drive();
    Drive({kToggleMirrorMode});
    EXPECT_EQ(m_vehicle.m_iControlFlags & VehicleBase::CONTROL_MIRROR_MODE, 0u);
    // Selected directly, with mirror mode already off, to show that the player leaving clears the
    // selection and the mirror's flag by itself.
    m_vehicle.SelectMirror(2);
    m_vehicle.SetPlayerInside(false);
    EXPECT_EQ(m_vehicle.m_iSelectedMirror, -1);
    EXPECT_FALSE(mirrors[2].m_bSelected);
    m_vehicle.m_Mirrors.clear();
}

TEST_F(VehicleControlPicking, DeviceKeysShowTheDevicesViewAndGoBack)
{
    VehicleComponentData ibis(VehicleComponentData::TAG_IBIS);
    // Has to be filled in before BuildComponents, which works from this data. Only an IBIS is
    // listed, so the fare box key further down finds no device.
    m_data.components = {&ibis};
    m_data.category = "BUS";
    m_vehicle.BuildComponents();
    VehicleControlEntity& ibisCam = AddButton(VehicleControlEntity::IBIS_CAM, 300);
    VehicleCamera& camera = DriveWithVehicleCamera();

    Drive({kIBIS});
    EXPECT_EQ(camera.GetView(), 3);
    EXPECT_FALSE(ibisCam.m_bIsControlable) << "no IBIS button over the IBIS view";
    Drive();
    // The key toggles: pressed again in the device's view, it returns to view 0 and makes the
    // button clickable again.
    Drive({kIBIS});
    EXPECT_EQ(camera.GetView(), 0);
    EXPECT_TRUE(ibisCam.m_bIsControlable);
    Drive({kCrosshair}, true);
    EXPECT_EQ(camera.GetView(), 3) << "the IBIS button";
    Drive({kFareBox});
    EXPECT_EQ(camera.GetView(), 3) << "no fare box";
    // The view is 3 here. If the IBIS key were still handled after centring, it would switch from
    // 0 straight back to 3.
    Drive({kCenterCamera, kIBIS});
    EXPECT_EQ(camera.GetView(), 0) << "centring comes first";
    Drive({kArmature});
    EXPECT_EQ(camera.GetView(), 8);
    // The armature view lasts only while its key is held: a frame without it returns to 0, unlike
    // the IBIS view, which stays until the next press.
    Drive();
    EXPECT_EQ(camera.GetView(), 0);

    m_player.m_iCameraKind = 0;
    Drive({kIBIS});
    EXPECT_EQ(camera.GetView(), 0) << "not through the vehicle camera";
}

TEST_F(VehicleControlPicking, TheArmatureViewIsForBusesOnly)
{
    // The camera is set up as for the bus, so the category alone keeps the key from giving view 8.
    m_data.category = "STREETCAR";
    VehicleCamera& camera = DriveWithVehicleCamera();
    Drive({kArmature});
    EXPECT_EQ(camera.GetView(), 0);
}

} // namespace
