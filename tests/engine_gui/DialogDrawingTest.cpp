// What a shown dialog draws, as the headless back-end records it: faces, texts and pictures at
// their places in their states' colours, the cursor on top; and a context drawn into a texture
// by its render loop for a model surface to show.
#include "engine/core/VTextureManager.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/gui/VGUIRenderLoop.h"
#include "engine/gui/VImageControl.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VPushButton.h"
#include "engine_gui/GUITestSupport.h"

namespace {

const VColorRef WHITE(255, 255, 255, 255);
const VColorRef GREY(128, 128, 128, 255);
const VColorRef RED(255, 0, 0, 255);

// Each test starts with the dialog loaded but not shown. It shows the dialog in a context, places
// the mouse, runs Frame(), and then reads what the headless back-end recorded for that frame.
class DialogDrawing : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // The look has no texture, so its plain face comes out as an untextured quad in
        // imageColor. The mouseover and disabled states change just the text colour, which is
        // where RED and GREY in the tests come from.
        Write("Menu.xml", R"(<menusystem>
            <cursor texture="GUI\Textures\mouseHigh.png" size="32,32"/>
            <look name="Button"><state name="all" plain="true" imageColor="0,0,64,255" textColor="255,255,255,255"/>
                <state name="mouseover" textColor="255,0,0,255"/>
                <state name="disabled" textColor="128,128,128,255"/></look>
        </menusystem>)");
        ASSERT_TRUE(VGUIManager::GlobalManager().LoadResourceFile("Menu.xml"));
        // Control positions are relative to the dialog, whose rectangle starts at (100, 50). PLAY
        // at (10, 20) with size 200 by 40 therefore lands on (110, 70) to (310, 110) on the
        // screen.
        WriteDialog("Draw.xml", R"(
            <state name="all" texture="GUI\Textures\mouseHigh.png"/>
            <control type="VPushButton" name="PLAY" pos="10,20" size="200,40" text="Play" look="Button"/>
            <control type="VImageControl" name="LOGO" pos="250,20" size="64,32" texture="GUI\Textures\mouseHigh.png"/>
            <control type="VTextLabel" name="GONE" pos="10,100" text="Hidden" visible="false"/>)");
        m_spDialog = Create("Draw.xml");
        ASSERT_TRUE(m_spDialog);
    }
    void TearDown() override
    {
        // The dialog is released before the base fixture is torn down.
        m_spDialog = nullptr;
        GUITest::TearDown();
    }
    // Copies the records of one kind and keeps their order, so an index into the result is a place
    // in the painting order and back() is what was painted last.
    static std::vector<VDrawRecord> Records(VDrawRecord::Kind eKind)
    {
        std::vector<VDrawRecord> kept;
        for (const VDrawRecord& r : Headless().GetDrawRecords())
            if (r.m_eKind == eKind)
                kept.push_back(r);
        return kept;
    }
    // Gives the first record with exactly this text, or null if it was not drawn. The pointer
    // leads into the back-end's own list, so look it up again after each Frame() instead of
    // keeping it.
    static const VDrawRecord* Text(const std::string& text)
    {
        for (const VDrawRecord& r : Headless().GetDrawRecords())
            if (r.m_eKind == VDrawRecord::Kind::Text && r.m_sText == text)
                return &r;
        return nullptr;
    }

    VSmartPtr<RecordingDialog> m_spDialog;
};

TEST_F(DialogDrawing, AShownDialogDrawsItsFaceItsControlsAndTheCursorOnTop)
{
    m_spContext->ShowDialog(m_spDialog.GetPtr());
    // This point lies right of the dialog, which ends at x 500, so the button stays in its normal
    // state and its text is white.
    VInputDeviceManager::Instance().GetMouse().SetPosition(600, 400);
    Frame();
    const std::vector<VDrawRecord> quads = Records(VDrawRecord::Kind::TexturedQuad);
    // Four quads are the least that can be there: the dialog's face, the button's face, the
    // picture and the cursor. The assertion stops the test before it indexes into a shorter list.
    ASSERT_GE(quads.size(), 4u);
    // Asking for the same file must give the same texture object, because the comparison below is
    // by pointer.
    const VTextureObject* pPicture =
        VTextureManager::Instance().Load2DTextureFromFile("GUI\\Textures\\mouseHigh.png");
    // The dialog's face over its rectangle.
    EXPECT_EQ(quads[0].m_pTexture, pPicture);
    // m_vPos holds left, top, right and bottom, not a width and a height: the dialog is 400 by
    // 300.
    EXPECT_EQ(std::vector<float>(quads[0].m_vPos, quads[0].m_vPos + 4),
              (std::vector<float>{100, 50, 500, 350}));
    // The button's plain face, then the picture, then the cursor last, at the pointer.
    EXPECT_EQ(quads[1].m_pTexture, nullptr);
    EXPECT_EQ(quads[1].m_color, VColorRef(0, 0, 64, 255));
    EXPECT_EQ(std::vector<float>(quads[1].m_vPos, quads[1].m_vPos + 4),
              (std::vector<float>{110, 70, 310, 110}));
    const VDrawRecord& cursor = quads.back();
    EXPECT_EQ(std::vector<float>(cursor.m_vPos, cursor.m_vPos + 4), (std::vector<float>{600, 400, 632, 432}));
    const VDrawRecord* pPlay = Text("Play");
    ASSERT_NE(pPlay, nullptr);
    EXPECT_EQ(pPlay->m_color, WHITE);
    // The text's size is asked from the control, so the expected place does not depend on the
    // font's numbers: half of what the button has left over goes on each side.
    float fWidth = 0.0f, fHeight = 0.0f;
    m_spDialog->FindControl("PLAY")->GetTextSize(fWidth, fHeight);
    EXPECT_FLOAT_EQ(pPlay->m_vPos[0], 110 + (200 - fWidth) / 2) << "centred in the button";
    EXPECT_FLOAT_EQ(pPlay->m_vPos[1], 70 + (40 - fHeight) / 2);
    EXPECT_EQ(Text("Hidden"), nullptr);
    for (const VDrawRecord& r : Headless().GetDrawRecords())
        EXPECT_EQ(r.m_pTarget, &VisRenderContext_cl::GetMainRenderContext());
}

TEST_F(DialogDrawing, TheTextTakesTheColourOfTheControlsState)
{
    m_spContext->ShowDialog(m_spDialog.GetPtr());
    // Inside PLAY, which covers (110, 70) to (310, 110).
    VInputDeviceManager::Instance().GetMouse().SetPosition(150, 80);
    Frame();
    ASSERT_NE(Text("Play"), nullptr);
    EXPECT_EQ(Text("Play")->m_color, RED) << "under the mouse";
    // The mouse has not moved, so this also shows that the disabled state wins over mouse-over.
    m_spDialog->FindControl("PLAY")->SetEnabled(false);
    Frame();
    EXPECT_EQ(Text("Play")->m_color, GREY);
}

TEST_F(DialogDrawing, ListItemsAreDrawnInTheirStatesColoursOneLineEach)
{
    VListControl* pList = new VListControl();
    // On the screen the list spans y 150 to 230. With rows of 20 pixels that is four rows,
    // starting at 150, 170, 190 and 210.
    pList->SetLayoutRect(0, 100, 200, 80);
    pList->SetItemHeight(20);
    pList->GetLook().SetTextColor(WHITE);
    // "Off" has no colours of its own, so it takes its grey from the disabled state of the list's
    // look.
    pList->GetLook().Get(VWindowState::Disabled).m_textColor = GREY;
    m_spDialog->AddControl(pList);
    pList->AddItem("Plain");
    pList->AddItem("Off")->SetEnabled(false);
    VListControlItem* pOwn = pList->AddItem("Own");
    // Without this flag the item would be drawn in the list's colours, and the two set on its own
    // look below would not show.
    pOwn->SetOwnColors(true);
    pOwn->GetLook().SetTextColor(VColorRef(0, 255, 0, 255));
    pOwn->GetLook().Get(VWindowState::MouseOver).m_textColor = RED;
    pList->AddItem("Below");
    // These would be rows five to seven, starting at y 230, which is already the list's bottom
    // edge.
    for (int i = 0; i < 3; ++i)
        pList->AddItem("Too far down");
    m_spContext->ShowDialog(m_spDialog.GetPtr());
    VInputDeviceManager::Instance().GetMouse().SetPosition(150, 195); // over "Own"
    Frame();
    ASSERT_NE(Text("Plain"), nullptr);
    EXPECT_EQ(Text("Plain")->m_color, WHITE);
    EXPECT_EQ(Text("Plain")->m_vPos[1], 150.0f);
    EXPECT_EQ(Text("Off")->m_color, GREY);
    EXPECT_EQ(Text("Own")->m_color, RED) << "the item's own colour under the mouse";
    EXPECT_EQ(Text("Below")->m_vPos[1], 210.0f);
    EXPECT_EQ(Text("Too far down"), nullptr) << "only the lines that fit in the list";
    // Away from the list, the item must go back from its mouse-over red to its normal green.
    VInputDeviceManager::Instance().GetMouse().SetPosition(0, 0);
    Frame();
    EXPECT_EQ(Text("Own")->m_color, VColorRef(0, 255, 0, 255));
}

TEST_F(DialogDrawing, NothingIsDrawnForAHiddenDialogOrAnInactiveContext)
{
    m_spContext->ShowDialog(m_spDialog.GetPtr());
    m_spDialog->SetVisible(false);
    Frame();
    EXPECT_EQ(Text("Play"), nullptr);
    m_spDialog->SetVisible(true);
    m_spContext->SetActivate(false);
    Frame();
    // For the hidden dialog just the text was checked, but an inactive context must leave no
    // record at all, the cursor included.
    EXPECT_TRUE(Headless().GetDrawRecords().empty());
    m_spContext->SetActivate(true);
    Frame();
    EXPECT_NE(Text("Play"), nullptr);
}

TEST_F(DialogDrawing, AContextWithARenderContextDrawsIntoItsTextureWhenItsLoopRaisesTheHook)
{
    VSmartPtr<VTextureObject> spTarget =
        VTextureManager::Instance().CreateRenderableTexture("<Monitor>", 1024, 512);
    VSmartPtr<VisRenderContext_cl> spRender = new VisRenderContext_cl();
    spRender->SetRenderTarget(0, spTarget.GetPtr());
    spRender->SetRenderLoop(new VGUIRenderLoop());
    VisRenderContextManager::Instance().AddContext(spRender.GetPtr());
    const VSmartPtr<VisSurface_cl> spSurface = new VisSurface_cl("Screen");
    spSurface->SetBaseTexture(spTarget.GetPtr());
    const VSmartPtr<IVGUIContext> spMonitor = new IVGUIContext();
    // The client area matches the size of the texture the context draws into.
    spMonitor->SetClientArea(1024, 512);
    spMonitor->SetRenderContext(spRender.GetPtr());
    spMonitor->SetActivate(true);
    spMonitor->ShowDialog(m_spDialog.GetPtr());
    Frame();
    const VDrawRecord* pPlay = Text("Play");
    ASSERT_NE(pPlay, nullptr) << "the render loop raised the hook and the context drew";
    EXPECT_EQ(pPlay->m_pTarget, spRender.GetPtr());
    const std::vector<VDrawRecord> clears = Records(VDrawRecord::Kind::Clear);
    // Exactly one clear is expected, and it must go to the texture's render context.
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].m_pTarget, spRender.GetPtr());
    // The fixture's own context shows no dialog in this test, so it must add nothing to the main
    // context either.
    for (const VDrawRecord& r : Headless().GetDrawRecords())
        EXPECT_NE(r.m_pTarget, &VisRenderContext_cl::GetMainRenderContext()) << "nothing on the screen";
    EXPECT_EQ(spSurface->GetBaseTexture(), spTarget.GetPtr());
    // The render context manager is a singleton that outlives the test, so what was registered is
    // taken out again before the local pointers go.
    spMonitor->CloseDialog(m_spDialog.GetPtr());
    spMonitor->SetActivate(false);
    VisRenderContextManager::Instance().RemoveContext(spRender.GetPtr());
}

} // namespace
