// Modal shows: whole frames until the result is set, nested and re-entrant, ended all at once
// from outside, by the program's quit, or failed by a test's frame limit.
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/gui/VGUIScriptedDriver.h"
#include "engine/gui/VPushButton.h"
#include "engine_gui/GUITestSupport.h"

namespace {

// Shows scripted dialogs modally and checks the result, the frames spent and the modal depth left
// behind. The script is queued on the driver before ShowDialogModal, because that call runs frames
// itself and returns only once the show has ended. A show opened from a click or an event handler
// runs inside its caller's unfinished frame, so the tests count frames as differences and add the
// outer frames that finish later.
class ModalLoop : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        WriteDialog("Menu.xml", R"(<control type="VPushButton" name="OPEN" pos="10,10" size="100,30"/>)");
    }
    void TearDown() override
    {
        // Takes back the limit that the quit test sets, before the base fixture tears down.
        Headless().SetMaxFrames(0);
        GUITest::TearDown();
    }
    // Each call makes a separate dialog from the same file. The test's smart pointer keeps it
    // readable after the show has dropped it.
    VSmartPtr<RecordingDialog> Make() const { return Create("Menu.xml"); }
    long Frames() const { return Headless().GetRenderedFrames(); }
};

TEST_F(ModalLoop, RunsWholeFramesUntilTheResultIsSetThenDropsTheDialog)
{
    VGUIScriptedDriver driver;
    driver.Wait(3).Key(VKEY_ESCAPE);
    const VSmartPtr<RecordingDialog> spMenu = Make();
    const long iBefore = Frames();
    EXPECT_EQ(m_spContext->ShowDialogModal(spMenu.GetPtr()), 2);
    // Wait(3) takes three frames and the key one, so 3 + 1 = 4.
    EXPECT_EQ(Frames() - iBefore, 4) << "three waiting frames and the one in which Escape went down";
    EXPECT_EQ(spMenu->m_keys, std::vector<int>{27});
    EXPECT_FALSE(m_spContext->HasDialog(spMenu.GetPtr()));
    EXPECT_EQ(IVGUIContext::GetModalDepth(), 0);
    EXPECT_FALSE(driver.HasFailed());
}

TEST_F(ModalLoop, NestedShowsAllEndWithOneCloseFromOutsideWithoutAnotherFrame)
{
    std::vector<VSmartPtr<RecordingDialog>> menus = {Make(), Make(), Make()};
    // An inner show returns before the one around it, so the handlers push the innermost result
    // first. The outermost is inserted at the front afterwards.
    std::vector<int> results;
    // Each menu's click opens the next one modally, from inside its handler.
    for (size_t i = 0; i + 1 < menus.size(); ++i) {
        RecordingDialog* pNext = menus[i + 1].GetPtr();
        menus[i]->m_onClick = [this, pNext, &results](RecordingDialog&) {
            results.push_back(m_spContext->ShowDialogModal(pNext));
        };
    }
    long iFramesAtClose = 0;
    VGUIScriptedDriver driver;
    // The first click opens menus[1] and the second menus[2], so the callback meets the innermost
    // dialog at depth 3.
    driver.Click("OPEN").Click("OPEN").Wait(2).Call([&](IVGUIContext&, VDialog& innermost) {
        EXPECT_EQ(&innermost, menus[2].GetPtr());
        EXPECT_EQ(IVGUIContext::GetModalDepth(), 3);
        iFramesAtClose = Frames();
        for (const VSmartPtr<RecordingDialog>& spMenu : menus)
            spMenu->SetDialogResult(1);
    });
    results.insert(results.begin(), m_spContext->ShowDialogModal(menus[0].GetPtr()));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1}));
    // Two frames are still waiting inside their click handlers when the results are set. They are
    // counted only as the calls unwind, hence + 2.
    EXPECT_EQ(Frames(), iFramesAtClose + 2) << "no frame began after the close; the two frames whose clicks "
                                               "opened the inner menus finished";
    EXPECT_EQ(IVGUIContext::GetModalDepth(), 0);
    EXPECT_TRUE(m_spContext->GetDialogs().empty());
    EXPECT_FALSE(driver.HasFailed()) << driver.GetFailure();
}

TEST_F(ModalLoop, AKeyThatEndsAnInnerShowIsNotHandedToTheDialogBelow)
{
    const VSmartPtr<RecordingDialog> spOuter = Make(), spInner = Make();
    spOuter->m_onClick = [&](RecordingDialog& outer) {
        m_spContext->ShowDialogModal(spInner.GetPtr());
        // A result of 0 does not end the show: the outer menu stays up until the script gives it
        // 5.
        outer.SetDialogResult(0);
    };
    VGUIScriptedDriver driver;
    // The two waiting frames leave time for a stray Escape to arrive. It would end the outer show
    // with 2 instead of 5.
    driver.Click("OPEN").Key(VKEY_ESCAPE).Wait(2).Call([](IVGUIContext&, VDialog& dialog) {
        dialog.SetDialogResult(5);
    });
    EXPECT_EQ(m_spContext->ShowDialogModal(spOuter.GetPtr()), 5);
    EXPECT_EQ(spInner->m_keys, std::vector<int>{27});
    EXPECT_TRUE(spOuter->m_keys.empty()) << "the outer menu was closed by the inner menu's Escape";
}

// Opens the dialog modally the first time the update event comes, as a manager's update handler
// opens a window; the frames of the show raise the event again.
class OpenOnUpdate : public IVisCallbackHandler_cl
{
public:
    explicit OpenOnUpdate(IVGUIContext& context, VDialog& dialog) : m_context(context), m_dialog(dialog) {}
    void OnHandleCallback(IVisCallbackDataObject_cl*) override
    {
        ++m_iCalls;
        // m_iResult is also the guard: -1 before the show, 0 while it runs, then its result. It
        // must leave -1 before ShowDialogModal, or the event raised by the show's own frames would
        // open the dialog again without end.
        if (m_iResult >= 0)
            return;
        m_iResult = 0;
        m_iResult = m_context.ShowDialogModal(&m_dialog);
    }
    IVGUIContext& m_context;
    VDialog& m_dialog;
    int m_iCalls = 0;
    int m_iResult = -1;
};

TEST_F(ModalLoop, AShowOpenedFromAnUpdateHandlerRunsFramesInsideThatFrame)
{
    const VSmartPtr<RecordingDialog> spWindow = Make();
    OpenOnUpdate handler(*m_spContext, *spWindow);
    VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(&handler);
    VGUIScriptedDriver driver;
    // Two waits, two frames for the click and one for the key make the show's five.
    driver.Wait(2).Click("OPEN").Key(VKEY_ESCAPE);
    const long iBefore = Frames();
    Frame();
    // The handler is a local, so it must leave the event before it goes out of scope.
    VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(&handler);
    EXPECT_EQ(handler.m_iResult, 2);
    EXPECT_EQ(Frames() - iBefore, 1 + 5) << "the outer frame and the show's five";
    EXPECT_EQ(handler.m_iCalls, 1 + 5) << "the update event came again in every frame of the show";
    ASSERT_EQ(spWindow->m_clicks.size(), 1u);
    EXPECT_EQ(spWindow->m_clicks[0].m_sControl, "OPEN");
    EXPECT_EQ(IVGUIContext::GetModalDepth(), 0);
}

TEST_F(ModalLoop, TheProgramsQuitEndsEveryShowAndNoFurtherFrameRuns)
{
    const VSmartPtr<RecordingDialog> spOuter = Make(), spInner = Make();
    int iInnerResult = -1;
    spOuter->m_onClick = [&](RecordingDialog&) {
        iInnerResult = m_spContext->ShowDialogModal(spInner.GetPtr());
    };
    VGUIScriptedDriver driver;
    driver.Click("OPEN");
    const long iStart = Frames();
    // The limit is compared with the running total of frames, so it is set from the current count.
    Headless().SetMaxFrames(iStart + 6);
    EXPECT_EQ(m_spContext->ShowDialogModal(spOuter.GetPtr()), 0);
    EXPECT_EQ(iInnerResult, 0);
    // The outer frame is held in its click handler while the inner show uses up the six, and is
    // counted when it finishes: 6 + 1.
    EXPECT_EQ(Frames(), iStart + 6 + 1) << "after the limit only the frame whose click opened the inner show "
                                           "finished; no frame began";
    EXPECT_EQ(IVGUIContext::GetModalDepth(), 0);
}

TEST_F(ModalLoop, AFrameLimitFailsAShowThatNeverEnds)
{
    const VSmartPtr<RecordingDialog> spMenu = Make();
    // With no script to set a result, only the driver's limit of ten frames ends this show.
    VGUIScriptedDriver driver(10);
    const long iBefore = Frames();
    EXPECT_EQ(m_spContext->ShowDialogModal(spMenu.GetPtr()), 0);
    EXPECT_EQ(Frames() - iBefore, 10);
    EXPECT_TRUE(driver.HasFailed());
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::Warning, "GUI script failed: the modal dialog 'Menu.xml'"), 1);
}

TEST_F(ModalLoop, AScriptedClickOnAControlThatIsNotThereFails)
{
    const VSmartPtr<RecordingDialog> spMenu = Make();
    VGUIScriptedDriver driver(20);
    // The failed click does not stop the script: the next step still runs and ends the show with
    // 1, well before the limit of 20.
    driver.Click("NO_SUCH_BUTTON").Call([](IVGUIContext&, VDialog& dialog) { dialog.SetDialogResult(1); });
    EXPECT_EQ(m_spContext->ShowDialogModal(spMenu.GetPtr()), 1);
    EXPECT_TRUE(driver.HasFailed());
    EXPECT_NE(driver.GetFailure().find("NO_SUCH_BUTTON"), std::string::npos);
}

TEST_F(ModalLoop, WithoutAnApplicationAShowReturnsAtOnceAndSaysSo)
{
    // With no application to run frames, the show gives 0 and one warning instead of waiting for a
    // result.
    VisionApp_cl::SetApplication(nullptr);
    const VSmartPtr<RecordingDialog> spMenu = Make();
    EXPECT_EQ(m_spContext->ShowDialogModal(spMenu.GetPtr()), 0);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Modal dialog 'Menu.xml'"), 1);
    EXPECT_EQ(m_spContext->ShowDialogModal(nullptr), 0);
}

} // namespace
