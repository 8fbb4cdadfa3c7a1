// Two in-cab devices as the window back-end draws them: after one engine frame each device's
// dialog is in its own texture, the right way up, and the screen has none of it. Skipped, saying
// why, without an X server.
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VImageControl.h"
#include "game/ui/MonitorGUIContext.h"
#include "gl/GLGUIFixture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

using Pixel = std::array<uint8_t, 4>;

const VColorRef kRed(255, 0, 0);
const VColorRef kBlue(0, 0, 255);
const VColorRef kGreen(0, 255, 0);

// A texture-filling dialog of one colour with a green block in its top left corner.
VSmartPtr<VDialog> FilledDialog(VColorRef color)
{
    VSmartPtr<VDialog> spDialog = new VDialog();
    spDialog->SetLayoutRect(0, 0, MonitorGUIContext::TEXTURE_WIDTH, MonitorGUIContext::TEXTURE_HEIGHT);
    spDialog->GetLook().SetPlainFace(true);
    spDialog->GetLook().SetImageColor(color);
    VImageControl* pCorner = new VImageControl();
    pCorner->SetLayoutRect(0, 0, 128, 64);
    pCorner->GetLook().SetPlainFace(true);
    pCorner->GetLook().SetImageColor(kGreen);
    spDialog->AddControl(pCorner);
    return spDialog;
}

// A pixel of a render target, counted from its top left as its dialogs are.
Pixel ReadTexel(VTextureObject& texture, int x, int y)
{
    Pixel pixel{};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, VGLTextureCache::Instance().GetFramebuffer(texture));
    glReadPixels(x, texture.GetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixel;
}

bool Near(const Pixel& pixel, VColorRef color)
{
    return std::abs(pixel[0] - color.r) < 8 && std::abs(pixel[1] - color.g) < 8 &&
           std::abs(pixel[2] - color.b) < 8;
}

using MonitorTexture = GLGUIFixture;

TEST_F(MonitorTexture, TwoDevicesPaintTheirDialogsIntoTwoTextures)
{
    const VSmartPtr<VisSurface_cl> spIBISScreen = new VisSurface_cl("IBIS_Screen");
    const VSmartPtr<VisSurface_cl> spFareBoxScreen = new VisSurface_cl("FareBox_Screen");
    const VSmartPtr<MonitorGUIContext> spIBIS = new MonitorGUIContext(spIBISScreen.GetPtr());
    const VSmartPtr<MonitorGUIContext> spFareBox = new MonitorGUIContext(spFareBoxScreen.GetPtr());
    const VSmartPtr<VDialog> spRed = FilledDialog(kRed), spBlue = FilledDialog(kBlue);
    spIBIS->ShowDialog(spRed.GetPtr());
    spFareBox->ShowDialog(spBlue.GetPtr());
    spIBIS->SetActivate(true);
    spFareBox->SetActivate(true);
    VisionApp_cl app;
    app.Run();
    VTextureObject& ibis = *spIBISScreen->GetBaseTexture();
    VTextureObject& fareBox = *spFareBoxScreen->GetBaseTexture();
    ASSERT_NE(&ibis, &fareBox);
    EXPECT_TRUE(Near(ReadTexel(ibis, 600, 300), kRed));
    EXPECT_TRUE(Near(ReadTexel(fareBox, 600, 300), kBlue));
    EXPECT_TRUE(Near(ReadTexel(ibis, 20, 20), kGreen)) << "the top left corner at the top left";
    EXPECT_TRUE(Near(ReadTexel(ibis, 20, 480), kRed)) << "not at the bottom left";
    EXPECT_TRUE(Near(ReadTexel(fareBox, 1000, 500), kBlue)) << "the whole texture";
    spIBIS->SetActivate(false);
    spFareBox->SetActivate(false);
}

} // namespace
