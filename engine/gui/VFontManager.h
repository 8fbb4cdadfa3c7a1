// Loads fonts from ".fnt" files and keeps them by name, ignoring case, for the GUI manager.
// A file that does not give a font is reported and the default font stands in; when even the
// default font cannot be had, a built-in font with fixed metrics does.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/gui/VisFont_cl.h"

#include <string>
#include <vector>

class VFontManager
{
public:
    static constexpr const char* DEFAULT_FONT_FILE = "GUI\\Fonts\\Default.fnt";
    // Folder searched for a TrueType file after the data directories.
    static constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";
    static constexpr int BUILT_IN_FONT_SIZE = 16;
    static constexpr int MIN_FONT_SIZE = 4;
    static constexpr int MAX_FONT_SIZE = 256;

    // Never null. pbLoaded, when given, tells whether the file's own font came back (false: the
    // default font stands in for it). A file is read and reported once until it is purged.
    VisFont_cl* LoadFont(const char* szFile, bool* pbLoaded = nullptr);
    VisFont_cl* GetDefaultFont();

    // Drops the fonts nobody else holds, and forgets the files that gave none.
    void PurgeUnusedFonts();
    void RemoveAllFonts();
    int GetCachedFontCount() const { return static_cast<int>(m_fonts.size()); }

private:
    struct Entry
    {
        std::string m_sKey;
        VSmartPtr<VisFont_cl> m_spFont; // null when the file gave no font
    };

    static std::string CacheKey(const char* szFile);
    // The font of a file, from the cache or loaded now; null when the file gives none.
    VisFont_cl* FindOrLoad(const char* szFile, const char* szStandIn);

    std::vector<Entry> m_fonts;
    VSmartPtr<VisFont_cl> m_spDefault;
};
