/*
 * Loads fonts from XML descriptions that name a TrueType file and a size, and caches them by
 * normalised path. LoadFont and GetDefaultFont both go through FindOrLoad, which searches m_fonts
 * before reading a file. When a font cannot be loaded, LoadFont returns the default font, and when
 * that one fails too, a built-in font takes its place. The cache holds a reference to each font it
 * loaded.
 */
#include "engine/gui/VFontManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"
#include "engine/gui/VisFont_cl.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

struct FontDescription
{
    std::string m_sTrueType;
    int m_iSize = 0;
};

// szStandIn just words the warnings; the replacement itself is chosen by LoadFont or
// GetDefaultFont.
bool ReadDescription(const std::string& file, FontDescription& description, const char* szStandIn)
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, file)) {
        if (VFileManager::Instance().Exists(file))
            VMessageLog::Warning("Font file '%s' is not well-formed XML; using %s", file.c_str(), szStandIn);
        else
            VMessageLog::Warning("Font file '%s' not found; using %s", file.c_str(), szStandIn);
        return false;
    }
    TiXmlElement* pRoot = doc.RootElement();
    // The chain stops at the first failure, so doc may have no root, and the size is tested only
    // once it was read. Both size limits are themselves allowed.
    const bool bFont = pRoot && pRoot->ValueStr() == "font" &&
                       XMLHelper::Exchange_VString(pRoot, "truetype", description.m_sTrueType, false) &&
                       !description.m_sTrueType.empty() &&
                       XMLHelper::Exchange_Int(pRoot, "size", description.m_iSize, false) &&
                       description.m_iSize >= VFontManager::MIN_FONT_SIZE &&
                       description.m_iSize <= VFontManager::MAX_FONT_SIZE;
    if (!bFont)
        VMessageLog::Warning(
            "Font file '%s' is not a font description (<font truetype=\"...\" size=\"%d..%d\" />); "
            "using %s",
            file.c_str(), VFontManager::MIN_FONT_SIZE, VFontManager::MAX_FONT_SIZE, szStandIn);
    return bFont;
}

// Beside the .fnt first, then anywhere in the data directories, then the system's fonts.
bool ReadTrueType(const std::string& fontFile, const std::string& name, std::string& contents)
{
    const std::string native = VFileManager::ToNativePath(fontFile);
    const size_t slash = native.rfind('/');
    std::vector<std::string> candidates;
    // The slash is kept: "fonts/a.fnt" with the name "b.ttf" gives "fonts/b.ttf".
    if (slash != std::string::npos)
        candidates.push_back(native.substr(0, slash + 1) + name);
    candidates.push_back(name);
    candidates.push_back(std::string(VFontManager::SYSTEM_FONT_FOLDER) + "/" + name);
    // Stops at the first candidate that can be read, so the order of the list is the order of
    // preference.
    return std::any_of(candidates.begin(), candidates.end(), [&contents](const std::string& candidate) {
        return VFileManager::Instance().ReadFile(candidate, contents);
    });
}

VSmartPtr<VisFont_cl> LoadFromFile(const std::string& file, const char* szStandIn)
{
    FontDescription description;
    if (!ReadDescription(file, description, szStandIn))
        return nullptr;
    std::string trueType;
    if (!ReadTrueType(file, description.m_sTrueType, trueType)) {
        VMessageLog::Warning("TrueType file '%s' of font '%s' not found; using %s",
                             description.m_sTrueType.c_str(), file.c_str(), szStandIn);
        return nullptr;
    }
    VSmartPtr<VisFont_cl> spFont = new VisFont_cl(file.c_str(), description.m_iSize);
    if (!spFont->InitFromTrueType(trueType)) {
        VMessageLog::Warning("TrueType file '%s' of font '%s' is not a usable font; using %s",
                             description.m_sTrueType.c_str(), file.c_str(), szStandIn);
        return nullptr;
    }
    return spFont;
}

} // namespace

std::string VFontManager::CacheKey(const char* szFile)
{
    // Paths that differ only in case share one entry, and null counts as an empty path.
    return VStringUtil::ToLower(VFileManager::ToNativePath(szFile ? szFile : ""));
}

VisFont_cl* VFontManager::FindOrLoad(const char* szFile, const char* szStandIn)
{
    const std::string key = CacheKey(szFile);
    const auto found =
        std::find_if(m_fonts.begin(), m_fonts.end(), [&key](const Entry& e) { return e.m_sKey == key; });
    if (found != m_fonts.end())
        return found->m_spFont.GetPtr();
    // A failed load is stored too, as an entry with a null font. Later requests for that file
    // return null without reading it or warning again, until the entry is purged.
    return m_fonts.emplace_back(Entry{key, LoadFromFile(szFile ? szFile : "", szStandIn)}).m_spFont.GetPtr();
}

VisFont_cl* VFontManager::LoadFont(const char* szFile, bool* pbLoaded)
{
    VisFont_cl* pFont = FindOrLoad(szFile, "the default font");
    if (pbLoaded)
        *pbLoaded = pFont != nullptr;
    return pFont ? pFont : GetDefaultFont();
}

VisFont_cl* VFontManager::GetDefaultFont()
{
    if (!m_spDefault) {
        // Calls FindOrLoad and not LoadFont, which would call back into this method without end if
        // the default font's file could not be loaded.
        VisFont_cl* pFont = FindOrLoad(DEFAULT_FONT_FILE, "the built-in font");
        m_spDefault = pFont ? pFont : new VisFont_cl("built-in", BUILT_IN_FONT_SIZE);
    }
    return m_spDefault.GetPtr();
}

void VFontManager::PurgeUnusedFonts()
{
    // A count of 1 means that the cache alone holds the font. A default font from a file is also
    // held by m_spDefault and so stays. Dropping the null entries lets failed files be tried
    // again.
    std::erase_if(m_fonts, [](const Entry& e) { return !e.m_spFont || e.m_spFont->GetRefCount() == 1; });
}

void VFontManager::RemoveAllFonts()
{
    // Fonts still referenced elsewhere live on, but the next request for the same file loads a new
    // object.
    m_fonts.clear();
    m_spDefault = nullptr;
}
