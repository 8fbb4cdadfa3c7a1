// The GUI as the window back-end draws it: a dialog's faces and texts on the screen after a
// whole engine frame, and the pointer left free meanwhile and moved with the cursor. Skipped, saying why,
// without an X server.
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIMainContext.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VPushButton.h"
#include "gl/GLGUIFixture.h"
#include "gl/ScreenPicture.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Shows a blue dialog with one red button through a GUI context, runs whole engine frames, and
// checks the saved screenshot's pixels and SDL's mouse state. The fixture has already installed
// the window back-end and brought up the GUI manager, so the test only builds controls and runs
// frames. Each check follows at least one Run after the change it looks at.
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

using GUIDrawing = GLGUIFixture;

TEST_F(GUIDrawing, ADialogsFacesAndTextsAreOnTheScreenAfterAFrame)
{
    const VSmartPtr<VGUIMainContext> spContext = new VGUIMainContext();
    spContext->SetActivate(true);
    const VSmartPtr<VDialog> spDialog = new VDialog();
    spDialog->SetLayoutRect(0, 0, 320, 240);
    spDialog->GetLook().SetPlainFace(true);
    spDialog->GetLook().SetImageColor(VColorRef(0, 0, 255));
    VPushButton* pButton = new VPushButton();
    pButton->SetLayoutRect(20, 20, 200, 80);
    pButton->SetText("GO GO GO");
    pButton->GetLook().SetPlainFace(true);
    pButton->GetLook().SetImageColor(VColorRef(255, 0, 0));
    spDialog->AddControl(pButton);
    spContext->ShowDialog(spDialog.GetPtr());
    VisionApp_cl app;
    app.Run();
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer is free while the GUI shows its cursor";
    TempDir folder;
    ScreenPicture shot;
    // JPEG is lossy, so the face colours are compared with Near and not for equality.
    ASSERT_TRUE(m_gl.SaveScreenshot(folder / "gui.jpg", 100));
    ASSERT_TRUE(shot.Load(folder / "gui.jpg"));
    // The button's rectangle is a position and a size: it spans x 20 to 220 and y 20 to 100, so
    // this point shows the bare dialog.
    EXPECT_TRUE(Near(shot.At(280, 200), kBlue)) << shot.At(280, 200);
    EXPECT_TRUE(Near(shot.At(25, 25), kRed)) << shot.At(25, 25);
    // The area is 200 x 80, or 16000 pixels, so more than 32 of them must be near white.
    EXPECT_GT(shot.ShareNear(kWhite, 20, 20, 220, 100), 0.002) << "the button's text";
    EXPECT_EQ(shot.ShareNear(kWhite, 0, 120, 320, 240), 0.0) << "no text below the button";
    spContext->SetCursorPos(150, 60);
    for (int i = 0; i < 3; ++i)
        app.Run();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 150) << "the real pointer moved with the cursor";
    EXPECT_EQ(y, 60);
    spContext->CloseDialog(spDialog.GetPtr());
    spContext->SetActivate(false);
    // The mouse mode is read only after a frame has run without the dialog and with the context
    // inactive.
    app.Run();
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "and held for the camera again after";
}

} // namespace
