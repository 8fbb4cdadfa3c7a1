#include "engine/base/VFileManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

namespace {

// Hostile and careless pictures: each is shown as the empty texture, with one warning naming it,
// and the decoder never sees more than its header.
TEST(TextureManagerTest, PicturesTooLargeEmptyOrOfAnotherFormatAreEmptyWithOneWarning)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/pictures");
    const char* const pictures[] = {
        "Huge.png",           // 16384 x 16384 of grey in 260 KB: over 1 GB decoded
        "Grey16.pgm",         // 16-bit grey: the decoder read twice past its buffer
        "Empty.pnm",          // a header of no pixels: null went to memcpy
        "EmptyImageData.png", // its first image data is empty: the decoder copied from null
    };
    VTextureManager& manager = VTextureManager::Instance();
    for (const char* szPicture : pictures) {
        SCOPED_TRACE(szPicture);
        MessageCapture log;
        VTextureObject* pTexture = manager.Load2DTextureFromFile(szPicture);
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->GetWidth(), 0);
        EXPECT_EQ(pTexture->GetHeight(), 0);
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(log.All()[0].text.find(szPicture), std::string::npos) << log.All()[0].text;
    }
    MessageCapture log;
    VTextureObject* pRed = manager.Load2DTextureFromFile("Red2x2.png");
    EXPECT_EQ(pRed->GetWidth(), 2);
    EXPECT_EQ(pRed->GetPixels()[0], 255);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    manager.PurgeUnusedTextures();
}

} // namespace
