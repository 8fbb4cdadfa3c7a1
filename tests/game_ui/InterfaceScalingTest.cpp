// A window's place and size on screens other than the layout's: the profiles page scaled to the
// screen (again at each showing, without its labels growing), and a centred window.
#include "engine/core/VVideo.h"
#include "engine/gui/VCheckBox.h"
#include "engine/gui/VImageControl.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VTextLabel.h"
#include "game/ui/Interface.h"
#include "game/ui/ProfilesMenu.h"
#include "tests/game_ui/MenuFixture.h"

namespace {

// A page of each kind of control, laid out for 1280 x 1024.
class TestPage : public Interface
{
public:
    TestPage()
    {
        SetLayoutRect(100, 50, 400, 300);
        Add(new VImageControl, 10, 20, 30, 40);
        Add(new VTextLabel, 10, 70, 200, 20);
        Add(new VCheckBox, 10, 100, 16, 16);
        Add(new VListControl, 10, 130, 100, 80);
        m_pSlider = static_cast<VSliderControl*>(Add(new VSliderControl, 10, 220, 100, 20));
        m_pSlider->SetKnobSize(8, 16);
    }
    VDlgControlBase* Add(VDlgControlBase* pControl, float x, float y, float w, float h)
    {
        pControl->SetLayoutRect(x, y, w, h);
        AddControl(pControl);
        return pControl;
    }
    VSliderControl* m_pSlider = nullptr;
};

class InterfaceScalingTest : public MenuFixture
{
protected:
    void TearDown() override
    {
        // The tests change the global video configuration, so the copy taken when the fixture was
        // constructed, before the test body ran, goes back here ahead of the base tear-down.
        VVideo::GetConfig() = m_video;
        MenuFixture::TearDown();
    }
    VVideoConfig m_video = VVideo::GetConfig();
};

TEST_F(InterfaceScalingTest, AScreenTwiceTheLayoutsDoublesTheControlsButNotTheLists)
{
    VSmartPtr<TestPage> page = new TestPage;
    page->ScaleToScreen(2.0f, 2.0f);
    EXPECT_EQ(page->GetPosX(), 200.0f);
    EXPECT_EQ(page->GetSizeY(), 600.0f);
    struct Expected
    {
        int index;
        float x, y, w, h;
    };
    // Indexes follow the order of Add in the constructor. Image, label and check box double, the
    // image from 10, 20, 30, 40 to 20, 40, 60, 80; the list at index 3 keeps the numbers of its
    // layout.
    for (const Expected& e : {Expected{0, 20, 40, 60, 80}, Expected{1, 20, 140, 400, 40},
                              Expected{2, 20, 200, 32, 32}, Expected{3, 10, 130, 100, 80}}) {
        VDlgControlBase* control = page->GetControlAt(e.index);
        EXPECT_EQ(control->GetPosX(), e.x) << e.index;
        EXPECT_EQ(control->GetPosY(), e.y) << e.index;
        EXPECT_EQ(control->GetSizeX(), e.w) << e.index;
        EXPECT_EQ(control->GetSizeY(), e.h) << e.index;
    }
    EXPECT_EQ(page->m_pSlider->GetSizeX(), 200.0f);
    EXPECT_EQ(page->m_pSlider->GetKnobSizeX(), 16.0f);

    // Scaling must start from the layout each time, not from the last result: the label's 200
    // becomes 400 again, where a repeated doubling would give 800.
    page->ScaleToScreen(2.0f, 2.0f);
    EXPECT_EQ(page->GetControlAt(1)->GetSizeX(), 400.0f) << "the label grew at the second scaling";
}

TEST_F(InterfaceScalingTest, TheKeptProfilesPageIsScaledAgainAtEachShowing)
{
    // Twice the 1280 x 1024 that the pages are laid out for, so both factors are 2.
    VVideo::GetConfig().m_iXRes = 2560;
    VVideo::GetConfig().m_iYRes = 2048;
    float first = 0.0f, second = 0.0f;
    Script()
        .Click("PROFILES")
        .Call([&](IVGUIContext&, VDialog&) {
            first = ProfilesMenu::s_pInstance->GetSizeX();
            // Spoils the kept page's size between the showings, so the second can reach 1120 only
            // by being scaled again.
            ProfilesMenu::s_pInstance->SetSize(1.0f, 1.0f);
        })
        .Click("BACK")
        .Click("PROFILES")
        .Call([&](IVGUIContext&, VDialog&) { second = ProfilesMenu::s_pInstance->GetSizeX(); })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_EQ(first, 1120.0f) << "the 560 pixels of the layout, doubled";
    EXPECT_EQ(second, first);
}

TEST_F(InterfaceScalingTest, ACentredWindowOf400By300OnAn800By600ScreenStandsAt200By150)
{
    VVideo::GetConfig().m_iXRes = 800;
    VVideo::GetConfig().m_iYRes = 600;
    VSmartPtr<TestPage> page = new TestPage;
    // The size set here decides the place: (800 - 400) / 2 = 200 across and (600 - 300) / 2 = 150
    // down, replacing the 100, 50 of the layout.
    page->SetSize(400, 300);
    page->CenterOnScreen();
    EXPECT_EQ(page->GetPosX(), 200.0f);
    EXPECT_EQ(page->GetPosY(), 150.0f);
}

} // namespace
