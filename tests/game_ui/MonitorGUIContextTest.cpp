// The in-cab device's GUI context: its cursor moved by the mouse within the texture's edges and
// only while the camera is near the vehicle, the buttons reported only then, and each device's
// dialogs drawn into a texture of its own that its cab surface shows.
#include "game/ui/MonitorGUIContext.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VTextLabel.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/ui/InterfaceManager.h"
#include "support/HeadlessDrawing.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Float copies for layout and cursor positions. The tables below write the middle as 512, 256, so
// they hold only while the texture is 1024 by 512.
constexpr float kWidth = MonitorGUIContext::TEXTURE_WIDTH;
constexpr float kHeight = MonitorGUIContext::TEXTURE_HEIGHT;

// Counts the clicks on its one button, which covers the whole texture.
class ClickCountingDialog : public VDialog
{
public:
    // With the button everywhere, a click hits it wherever the cursor has been moved to. The count
    // then depends only on whether the press and the release reach the dialog.
    ClickCountingDialog()
    {
        SetLayoutRect(0, 0, kWidth, kHeight);
        VPushButton* pButton = new VPushButton();
        pButton->SetName("KEY");
        pButton->SetLayoutRect(0, 0, kWidth, kHeight);
        AddControl(pButton);
    }
    void OnItemClicked(VItemEvent* pEvent) override
    {
        VDialog::OnItemClicked(pEvent);
        ++m_iClicks;
    }
    int m_iClicks = 0;
};

// Runs the context in a real engine with one bus at the origin and one monitor owned by it. Tests
// of the cursor and the buttons call Tick(), which drives the context directly. Tests of drawing
// activate the context and run a whole frame of m_app. Flags, input settings and the camera live
// in singletons, so SetUp() and TearDown() both put them back.
class MonitorGUIContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before the engine starts, so that the data can be found from the start.
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VTimer::Instance().Reset();
        Devices().ResetDevices();
        ASSERT_TRUE(m_app.InitEngine());
        VisionApp_cl::SetApplication(&m_app);
        VGUIManager::GlobalManager().OneTimeInit();
        GameManager::Instance().m_iFlags = 0;
        InterfaceManager::Instance().m_bMenuOpen = false;
        Input().Init();
        Input().BuildActions();
        // At a sensitivity of 1 the expected positions below are the plain five pixels per unit.
        Input().mouseSensitivityX = Input().mouseSensitivityY = 1.0f;
        // Clears an invert flag that an earlier test may have set.
        Input().mouseFlags = 0;
        const float origin[3] = {0, 0, 0};
        // At the origin, so that the number given to CameraAt() is exactly the distance to the
        // bus.
        m_pBus = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
        // Well inside the reach of 200, so the cursor works unless a test changes something.
        CameraAt(100.0f);
        // Last, because MakeMonitor() hands m_pBus to the monitor as its owner.
        m_spMonitor = MakeMonitor(m_spSurface.GetPtr());
    }
    void TearDown() override
    {
        // The monitor goes first, while its owner and the engine still exist. The pointer is used
        // unchecked, so a test that drops the monitor has to put another in its place.
        m_spMonitor->SetActivate(false);
        m_spMonitor = nullptr;
        // Tests set the paused and the replaced camera flags here, and either would stop the
        // device in the next test.
        GameManager::Instance().m_iFlags = 0;
        Input().DeInit();
        VisEntityManager::Instance().RemoveAll();
        // Removal is deferred, so it is carried out now, before the engine is shut down.
        VisEntityManager::Instance().ProcessDeferredRemovals();
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 0.0f);
        VGUIManager::GlobalManager().OneTimeDeInit();
        VisionApp_cl::SetApplication(nullptr);
        m_app.DeInitEngine();
        Devices().ResetDevices();
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    static InputManager& Input() { return InputManager::Instance(); }
    static VInputDeviceManager& Devices() { return VInputDeviceManager::Instance(); }
    // The camera that far from the bus, along the ground.
    static void CameraAt(float fDistance)
    {
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(fDistance, 0.0f, 0.0f);
    }
    // The cursor starts in the middle, which leaves room to move in every direction and is the
    // point the tables count from. The monitor is not activated here: tests that draw do that
    // themselves, while Tick() works without it.
    VSmartPtr<MonitorGUIContext> MakeMonitor(VisSurface_cl* pSurface) const
    {
        VSmartPtr<MonitorGUIContext> spMonitor = new MonitorGUIContext(pSurface);
        spMonitor->SetOwner(m_pBus);
        spMonitor->SetMouseControl(true);
        spMonitor->SetCursorPos(kWidth / 2, kHeight / 2);
        return spMonitor;
    }
    // One tick of the context with this mouse movement (window pixels, y down).
    void Tick(float dx = 0.0f, float dy = 0.0f) const
    {
        // The order matters: the motion is added first, the device update takes it in, and only
        // then does the context read it. Motion added after the update would not count for this
        // tick.
        Devices().GetMouse().AddMotion(dx, dy);
        Devices().UpdateDevices();
        m_spMonitor->OnTickFunction(1.0f / 60.0f);
    }

    MessageCapture m_log;
    VisionApp_cl m_app;
    VisBaseEntity_cl* m_pBus = nullptr;
    // Declared before the monitor, so it already exists when SetUp() builds the monitor on it.
    VSmartPtr<VisSurface_cl> m_spSurface = new VisSurface_cl("IBIS_Screen");
    VSmartPtr<MonitorGUIContext> m_spMonitor;
};

struct MoveCase
{
    const char* name;
    float dx, dy;
    bool invert;
    float x, y; // where the cursor stands after the tick, from the middle (512, 256)
};

class MonitorCursorMoves : public MonitorGUIContextTest, public ::testing::WithParamInterface<MoveCase>
{
};

// Five texture pixels per unit of the mouse, against its direction on the texture, and never past
// the texture's edges; the invert flag turns the vertical direction round.
TEST_P(MonitorCursorMoves, TheCursorFollowsTheMouseWithinTheTexture)
{
    const MoveCase& c = GetParam();
    // SetUp() has cleared the flags, so this is the only one set.
    if (c.invert)
        Input().mouseFlags |= InputManager::MOUSE_INVERT_Y_AXIS;
    Tick(c.dx, c.dy);
    EXPECT_TRUE(m_spMonitor->IsCursorActive());
    EXPECT_FLOAT_EQ(m_spMonitor->GetCursorX(), c.x);
    EXPECT_FLOAT_EQ(m_spMonitor->GetCursorY(), c.y);
    EXPECT_FLOAT_EQ(m_spMonitor->GetUser().m_fMouseX, c.x) << "the dialogs see the cursor there";
    EXPECT_FLOAT_EQ(m_spMonitor->GetUser().m_fMouseY, c.y);
}

// "inside" moves by 10, -4: 512 - 5 * 10 = 462 and 256 + 5 * 4 = 276. With the flag, 10 down gives
// 256 + 50 = 306 in place of 206. A move of 1000 would go 5000 pixels and stops at the edge. The
// far edges are the full width and height, not one pixel less.
INSTANTIATE_TEST_SUITE_P(Moves, MonitorCursorMoves,
                         ::testing::Values(MoveCase{"inside", 10, -4, false, 462, 276},
                                           MoveCase{"leftEdge", 1000, 0, false, 0, 256},
                                           MoveCase{"rightEdge", -1000, 0, false, kWidth, 256},
                                           MoveCase{"topEdge", 0, 1000, false, 512, 0},
                                           MoveCase{"bottomEdge", 0, -1000, false, 512, kHeight},
                                           MoveCase{"inverted", 0, 10, true, 512, 306},
                                           MoveCase{"invertedToTheBottomEdge", 0, 1000, true, 512, kHeight},
                                           MoveCase{"invertedLeavesXAlone", 10, 0, true, 462, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares two equal moves from the same place, so it holds whatever the number of pixels per
// unit: here -50 without the flag and 50 with it.
TEST_F(MonitorGUIContextTest, TheInvertFlagTurnsTheCursorsVerticalDirectionRound)
{
    Tick(0, 10);
    const float fPlain = m_spMonitor->GetCursorY() - kHeight / 2;
    // Back to the middle, or the second offset would include the first move.
    m_spMonitor->SetCursorPos(kWidth / 2, kHeight / 2);
    Input().mouseFlags |= InputManager::MOUSE_INVERT_Y_AXIS;
    Tick(0, 10);
    const float fInverted = m_spMonitor->GetCursorY() - kHeight / 2;
    // Without this a cursor that never moved would pass, because 0 equals -0.
    EXPECT_NE(fPlain, 0.0f);
    EXPECT_FLOAT_EQ(fInverted, -fPlain);
}

struct ReachCase
{
    const char* name;
    bool owner;
    float distance;
    bool active;
};

class MonitorReach : public MonitorGUIContextTest, public ::testing::WithParamInterface<ReachCase>
{
};

// Within 200 units of the bus the cursor moves and the buttons are reported; beyond, or without a
// bus, the cursor keeps its place and a click does nothing.
TEST_P(MonitorReach, TheCursorAndTheButtonsWorkOnlyNearTheOwner)
{
    const ReachCase& c = GetParam();
    // Replaces the owner set by MakeMonitor(). The case without one keeps the camera at distance
    // 0, so only the missing owner can make the device idle.
    m_spMonitor->SetOwner(c.owner ? m_pBus : nullptr);
    CameraAt(c.distance);
    const VSmartPtr<ClickCountingDialog> spDialog = new ClickCountingDialog();
    m_spMonitor->ShowDialog(spDialog.GetPtr());
    Tick(10, 10);
    EXPECT_EQ(m_spMonitor->IsCursorActive(), c.active);
    // Within reach 10, 10 takes the cursor 50 pixels along both axes, so comparing with the middle
    // tells whether it moved.
    EXPECT_EQ(m_spMonitor->GetCursorX() != kWidth / 2, c.active) << "the cursor moved";
    EXPECT_EQ(m_spMonitor->GetCursorY() != kHeight / 2, c.active);
    // The press and the release need a tick each. The mask is read while the button is down, and
    // the click is counted only after the tick that sees it let go.
    Devices().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, true);
    Tick();
    EXPECT_EQ(m_spMonitor->GetUser().m_iButtonMask, c.active ? VGUIUserInfo_t::BUTTON_LEFT : 0);
    Devices().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, false);
    Tick();
    EXPECT_EQ(spDialog->m_iClicks, c.active ? 1 : 0);
    // The monitor outlives this function and the dialog is a local, so it is taken off the monitor
    // before it goes out of scope.
    m_spMonitor->CloseDialog(spDialog.GetPtr());
}

// The limit itself is inside: 200 works and 201 does not.
INSTANTIATE_TEST_SUITE_P(Reach, MonitorReach,
                         ::testing::Values(ReachCase{"atTheDevice", true, 0.0f, true},
                                           ReachCase{"at200Units", true, 200.0f, true},
                                           ReachCase{"at201Units", true, 201.0f, false},
                                           ReachCase{"farAway", true, 5000.0f, false},
                                           ReachCase{"withoutOwner", false, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase
{
    int inputButton;
    int mask;
};

TEST_F(MonitorGUIContextTest, EachMouseButtonIsReportedInItsBit)
{
    for (const ButtonCase& c : {ButtonCase{VMOUSE_BUTTON_LEFT, VGUIUserInfo_t::BUTTON_LEFT},
                                ButtonCase{VMOUSE_BUTTON_RIGHT, VGUIUserInfo_t::BUTTON_RIGHT},
                                ButtonCase{VMOUSE_BUTTON_MIDDLE, VGUIUserInfo_t::BUTTON_MIDDLE}}) {
        Devices().GetMouse().SetButtonDown(c.inputButton, true);
        Tick();
        EXPECT_EQ(m_spMonitor->GetUser().m_iButtonMask, c.mask) << "button " << c.inputButton;
        // Let go, with a tick to take it in, before the next button. Otherwise the next mask would
        // hold two bits and match neither constant.
        Devices().GetMouse().SetButtonDown(c.inputButton, false);
        Tick();
    }
}

TEST_F(MonitorGUIContextTest, WhileTheGameIsPausedTheCursorStandsStill)
{
    // The camera is within reach and the owner is set, so only the pause can hold the cursor.
    // Unpaused, this move would take it to 462, 206.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    Tick(10, 10);
    EXPECT_FLOAT_EQ(m_spMonitor->GetCursorX(), kWidth / 2);
    EXPECT_FLOAT_EQ(m_spMonitor->GetCursorY(), kHeight / 2);
}

TEST_F(MonitorGUIContextTest, TheTextureIsOnTheSurfaceAndItsRenderContextListedUntilTheContextGoes)
{
    VTextureObject* pTexture = m_spMonitor->GetTexture();
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(pTexture->GetWidth(), MonitorGUIContext::TEXTURE_WIDTH);
    EXPECT_EQ(pTexture->GetHeight(), MonitorGUIContext::TEXTURE_HEIGHT);
    EXPECT_NE(pTexture->GetFlags() & VTextureObject::FLAG_RENDER_TARGET, 0u);
    EXPECT_EQ(m_spSurface->GetBaseTexture(), pTexture);
    EXPECT_FLOAT_EQ(m_spMonitor->GetClientSizeX(), kWidth);
    EXPECT_FLOAT_EQ(m_spMonitor->GetClientSizeY(), kHeight);
    // A raw pointer, so that it does not keep the render context alive. Once the monitor is gone
    // it serves only for the lookup in the manager and must not be dereferenced.
    const VisRenderContext_cl* pRender = m_spMonitor->GetRenderContext();
    ASSERT_NE(pRender, nullptr);
    EXPECT_TRUE(VisRenderContextManager::Instance().HasContext(pRender));
    // Drops the fixture's reference, which has to be the last one for the context to go.
    m_spMonitor = nullptr;
    EXPECT_FALSE(VisRenderContextManager::Instance().HasContext(pRender));
    // Asked of the surface again and not through pTexture, a raw pointer obtained from the context
    // that has just gone. The surface must hold the texture on its own.
    EXPECT_EQ(m_spSurface->GetBaseTexture()->GetWidth(), MonitorGUIContext::TEXTURE_WIDTH)
        << "the surface keeps showing the last picture";
    // TearDown() calls the monitor without a null check. This one gets no surface, so m_spSurface
    // is left as it was.
    m_spMonitor = MakeMonitor(nullptr); // for TearDown
}

// A dialog whose one label says which device it is.
VSmartPtr<VDialog> LabelDialog(const char* szText)
{
    // The text is what TextRecord() looks for later, so two devices in one test need different
    // texts.
    VSmartPtr<VDialog> spDialog = new VDialog();
    spDialog->SetLayoutRect(0, 0, kWidth, kHeight);
    VTextLabel* pLabel = new VTextLabel();
    pLabel->SetLayoutRect(100, 100, 300, 40);
    pLabel->SetText(szText);
    spDialog->AddControl(pLabel);
    return spDialog;
}

// Finds the first text drawn that equals this one in full, or null if it was not drawn. The result
// points into the driver's own list of records, so use it before another frame is run.
const VDrawRecord* TextRecord(const std::string& text)
{
    for (const VDrawRecord& r : Headless().GetDrawRecords())
        if (r.m_eKind == VDrawRecord::Kind::Text && r.m_sText == text)
            return &r;
    return nullptr;
}

TEST_F(MonitorGUIContextTest, TwoDevicesDrawTheirDialogsIntoTwoTexturesOnTheirOwnSurfaces)
{
    const VSmartPtr<VisSurface_cl> spFareBoxSurface = new VisSurface_cl("FareBox_Screen");
    // A second monitor beside the fixture's, with the same bus as owner, so both are within reach
    // and differ only in surface and dialog.
    const VSmartPtr<MonitorGUIContext> spFareBox = MakeMonitor(spFareBoxSurface.GetPtr());
    const VSmartPtr<VDialog> spIBIS = LabelDialog("LINE 45"), spFares = LabelDialog("FARE 2.50");
    m_spMonitor->ShowDialog(spIBIS.GetPtr());
    spFareBox->ShowDialog(spFares.GetPtr());
    m_spMonitor->SetActivate(true);
    spFareBox->SetActivate(true);
    // One frame through the application, not Tick(), because the drawing is what is tested here.
    // The counts below are for this single frame.
    m_app.Run();
    EXPECT_NE(m_spSurface->GetBaseTexture(), spFareBoxSurface->GetBaseTexture());
    const VDrawRecord* pLine = TextRecord("LINE 45");
    const VDrawRecord* pFare = TextRecord("FARE 2.50");
    ASSERT_NE(pLine, nullptr);
    ASSERT_NE(pFare, nullptr);
    // A record's target says where it was drawn, so each text is traced to its own device's render
    // context.
    EXPECT_EQ(pLine->m_pTarget, m_spMonitor->GetRenderContext());
    EXPECT_EQ(pFare->m_pTarget, spFareBox->GetRenderContext());
    int iClears = 0;
    for (const VDrawRecord& r : Headless().GetDrawRecords()) {
        EXPECT_NE(r.m_pTarget, &VisRenderContext_cl::GetMainRenderContext()) << "nothing on the screen";
        // The comparison adds 1 for a clear and 0 for anything else.
        iClears += r.m_eKind == VDrawRecord::Kind::Clear;
    }
    EXPECT_EQ(iClears, 2) << "each texture cleared once";
    // TextRecord() stops at the first match and would miss a second copy in the other texture. A
    // count of one, together with the target checked above, rules that out.
    EXPECT_EQ(std::count_if(Headless().GetDrawRecords().begin(), Headless().GetDrawRecords().end(),
                            [](const VDrawRecord& r) { return r.m_sText == "LINE 45"; }),
              1)
        << "each device's texts only in its own texture";
    // TearDown() deactivates only m_spMonitor, so this local one is switched off here.
    spFareBox->SetActivate(false);
}

TEST_F(MonitorGUIContextTest, WhileAnotherCameraHasTheViewTheDeviceDrawsNothing)
{
    const VSmartPtr<VDialog> spIBIS = LabelDialog("LINE 45");
    m_spMonitor->ShowDialog(spIBIS.GetPtr());
    m_spMonitor->SetActivate(true);
    // Set after the device has been activated and given its dialog, so the flag alone keeps the
    // label from being drawn.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_CAMERA_REPLACED;
    m_app.Run();
    EXPECT_EQ(TextRecord("LINE 45"), nullptr);
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_CAMERA_REPLACED;
    // The same device and dialog with only the flag cleared. The label now appears, which shows
    // that the empty first frame was not due to the setup.
    m_app.Run();
    EXPECT_NE(TextRecord("LINE 45"), nullptr);
}

} // namespace
