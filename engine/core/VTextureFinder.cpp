/*
 * Resolves a texture name by trying it as written, then its stem with each known extension in
 * order of preference. No result is remembered, so every call probes the files again.
 */
#include "engine/core/VTextureFinder.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"

namespace {

constexpr const char* kExtensions[] = {".dds", ".png", ".tga", ".jpg"};

std::string Stem(const std::string& name)
{
    // A dot counts only after the last slash of either kind: "a.b\sky" stays whole, while
    // "a.b\sky.dds" becomes "a.b\sky".
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot)
                                                                                   : name;
}

} // namespace

std::string VTextureFinder::FindTextureFile(const char* szName)
{
    if (!szName || !*szName)
        return {};
    const VFileManager& files = VFileManager::Instance();
    if (files.DataFileExists(szName))
        return szName;
    // Its other spellings would leave the data folders too, and be warned about again.
    if (!files.StaysInData(szName))
        return {};
    const std::string stem = Stem(szName);
    for (const char* szExtension : kExtensions) {
        const std::string candidate = stem + szExtension;
        // The spelling already tried is skipped, whatever its case: "sky.DDS" goes straight on to
        // "sky.png".
        if (!VStringUtil::EqualsNoCase(candidate, szName) && files.DataFileExists(candidate))
            return candidate;
    }
    return {};
}
