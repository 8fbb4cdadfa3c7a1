/*
 * Saves the current back-end's picture under the first numbered name not yet taken, using a JPEG
 * quality shared by all callers.
 */
#include "engine/core/VScreenshot.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VBackend.h"

namespace {
int g_jpegQuality = 90;
constexpr int MAX_SCREENSHOTS = 1000;
} // namespace

void VScreenshot::SetJpegQuality(int iQuality)
{
    g_jpegQuality = iQuality;
}

int VScreenshot::GetJpegQuality()
{
    return g_jpegQuality;
}

std::string VScreenshot::Save()
{
    std::string folder = VFileManager::Instance().GetOutputDirectory();
    if (folder.empty())
        folder = VSystemFolders::GetCurrentDirectory();
    for (int i = 0; i < MAX_SCREENSHOTS; ++i) {
        const std::string path = VStringUtil::Format("%s/Screenshot_%03d.jpg", folder.c_str(), i);
        if (VSystemFolders::FileExists(path))
            continue;
        // Only the first free number is tried; a failed write ends the search with an empty path.
        return VBackend::Current().SaveScreenshot(path, g_jpegQuality) ? path : std::string();
    }
    // Reached when all names from 000 to 999 exist; no old picture is overwritten.
    return {};
}
