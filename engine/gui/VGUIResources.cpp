/*
 * Parses resource files into named fonts, a cursor and control looks, and answers lookups by name.
 * Load reads into a copy of the set and moves it into place only when the whole file has read.
 * Elements are taken in file order, so a look can refer to fonts and looks from above it or from
 * files loaded earlier. The reading methods return false with a fault text, which Load turns into
 * the one warning.
 */
#include "engine/gui/VGUIResources.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VTextureManager.h"
#include "engine/gui/VGUIAttributeReader.h"
#include "engine/gui/VGUIManager.h"

#include <tinyxml.h>

namespace {

// The order must match the VWindowState values, since ReadState casts the index to that type.
constexpr const char* kStateNames[VControlLook::STATE_COUNT] = {"normal", "mouseover", "selected",
                                                                "disabled"};

// Works for the const and the mutable lists alike.
template <class List> auto FindNamed(List& entries, const char* szName) -> decltype(&entries.front())
{
    // A null name is searched as an empty one. The result points into the list and is good only
    // until the list changes.
    for (auto& e : entries)
        if (VStringUtil::EqualsNoCase(e.m_sName, szName ? szName : ""))
            return &e;
    return nullptr;
}

} // namespace

bool VGUIResources::Load(const char* szFile)
{
    const std::string file = szFile ? szFile : "";
    TiXmlDocument doc;
    std::string fault;
    // Starting from the present content lets a further file add entries or replace those of the
    // same name.
    VGUIResources read = *this;
    if (!XMLHelper::LoadDocument(doc, file, &fault)) {
        VMessageLog::Warning("GUI resource file '%s' does not load: %s", file.c_str(), fault.c_str());
        return false;
    }
    if (!read.ReadFile(*doc.RootElement(), fault)) {
        VMessageLog::Warning("GUI resource file '%s' is not used: %s", file.c_str(), fault.c_str());
        return false;
    }
    *this = std::move(read);
    return true;
}

bool VGUIResources::ReadFile(const TiXmlElement& root, std::string& fault)
{
    if (root.ValueStr() != "menusystem") {
        fault = "the root element is <" + root.ValueStr() + ">, not <menusystem>";
        return false;
    }
    // Element names must match exactly, unlike resource names, and the first bad or unknown
    // element ends the reading.
    for (const TiXmlElement* e = root.FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string& kind = e->ValueStr();
        bool bRead = false;
        if (kind == "font")
            bRead = ReadFont(*e, fault);
        else if (kind == "cursor")
            bRead = ReadCursor(*e, fault);
        else if (kind == "look")
            bRead = ReadNamedLook(*e, fault);
        else
            fault = "unknown element <" + kind + ">";
        if (!bRead)
            return false;
    }
    return true;
}

bool VGUIResources::ReadFont(const TiXmlElement& element, std::string& fault)
{
    const char* szName = element.Attribute("name");
    const char* szFile = element.Attribute("file");
    if (!szName || !*szName || !szFile || !*szFile) {
        fault = "a <font> needs a name and a file";
        return false;
    }
    // LoadFont never returns null: a font file that does not load puts the default font under this
    // name and does not fail the resource file.
    VisFont_cl* pFont = VGUIManager::GlobalManager().LoadFont(szFile);
    // A repeated name replaces the font for later lookups; looks already read keep the font they
    // resolved.
    if (NamedFont* pOld = FindNamed(m_fonts, szName))
        pOld->m_spFont = pFont;
    else
        m_fonts.push_back({szName, pFont});
    return true;
}

bool VGUIResources::ReadCursor(const TiXmlElement& element, std::string& fault)
{
    std::string texture;
    VGUIAttributeReader attributes(element);
    // The size is optional: without it the previous one stays, at first 32 by 32, while "48,24"
    // sets 48 and 24.
    attributes.Text("texture", texture).Pair("size", m_fCursorX, m_fCursorY);
    if (!attributes.IsGood() || texture.empty()) {
        fault = attributes.IsGood() ? "the <cursor> needs a texture" : attributes.GetFault();
        return false;
    }
    m_spCursor = VTextureManager::Instance().Load2DTextureFromFile(texture.c_str());
    return true;
}

bool VGUIResources::ReadNamedLook(const TiXmlElement& element, std::string& fault)
{
    const char* szName = element.Attribute("name");
    VControlLook look;
    if (!szName || !*szName) {
        fault = "a <look> needs a name";
        return false;
    }
    if (!ReadLook(element, look, fault))
        return false;
    // Replaced only after ReadLook is done, so a look may name its own earlier version in "look"
    // and build on it.
    if (NamedLook* pOld = FindNamed(m_looks, szName))
        pOld->m_look = look;
    else
        m_looks.push_back({szName, look});
    return true;
}

bool VGUIResources::ReadLook(const TiXmlElement& element, VControlLook& look, std::string& fault) const
{
    if (const char* szLook = element.Attribute("look")) {
        const VControlLook* pNamed = FindLook(szLook);
        if (!pNamed) {
            fault = std::string("unknown look '") + szLook + "'";
            return false;
        }
        // A copy, so the states read below change this look and not the named one.
        look = *pNamed;
    }
    // States apply in document order, so "all" followed by "mouseover" sets a common base and then
    // one exception.
    for (const TiXmlElement* e = element.FirstChildElement("state"); e; e = e->NextSiblingElement("state"))
        if (!ReadState(*e, look, fault))
            return false;
    return true;
}

// A <state> sets one state, or all four with the name "all".
bool VGUIResources::ReadState(const TiXmlElement& state, VControlLook& look, std::string& fault) const
{
    const std::string name = state.Attribute("name") ? state.Attribute("name") : "";
    // -1 means no match. "all" gives 0 to 3 and "selected" gives 2 to 2; a missing name becomes
    // empty text and ends as an unknown state.
    int iFirst = -1, iLast = -1;
    if (name == "all") {
        iFirst = 0;
        iLast = VControlLook::STATE_COUNT - 1;
    }
    for (int i = 0; i < VControlLook::STATE_COUNT; ++i)
        if (name == kStateNames[i])
            iFirst = iLast = i;
    if (iFirst < 0) {
        fault = "unknown state '" + name + "'";
        return false;
    }
    for (int i = iFirst; i <= iLast; ++i) {
        // Written in place, so after a fault the look may be partly changed; ReadNamedLook then
        // drops its local one.
        VControlLook::State& s = look.Get(static_cast<VWindowState>(i));
        std::string font, texture;
        VGUIAttributeReader attributes(state);
        // Absent attributes leave the state's values alone, which is how settings from a named
        // look or an earlier <state> carry through. With "all" the same attributes are read once
        // for each state.
        attributes.Text("font", font)
            .Text("texture", texture)
            .Color("textColor", s.m_textColor)
            .Color("imageColor", s.m_imageColor)
            .Bool("plain", s.m_bPlainFace);
        if (!attributes.IsGood()) {
            fault = attributes.GetFault();
            return false;
        }
        // An empty font name keeps the inherited font, but one that resolves to nothing fails the
        // element.
        if (!font.empty()) {
            s.m_spFont = ResolveFont(font.c_str());
            if (!s.m_spFont) {
                fault = "unknown font '" + font + "'";
                return false;
            }
        }
        if (!texture.empty())
            s.m_spTexture = VTextureManager::Instance().Load2DTextureFromFile(texture.c_str());
    }
    return true;
}

void VGUIResources::Clear()
{
    *this = VGUIResources();
}

VisFont_cl* VGUIResources::FindFont(const char* szName) const
{
    const NamedFont* pFound = FindNamed(m_fonts, szName);
    return pFound ? pFound->m_spFont.GetPtr() : nullptr;
}

const VControlLook* VGUIResources::FindLook(const char* szName) const
{
    // Points into m_looks, so copy the look if it must outlast a Clear or a successful Load.
    const NamedLook* pFound = FindNamed(m_looks, szName);
    return pFound ? &pFound->m_look : nullptr;
}

VisFont_cl* VGUIResources::ResolveFont(const char* szNameOrFile) const
{
    // Resource names win over files. An unregistered "Small" gives null, while "Small.fnt" goes to
    // the font manager, which always gives a font.
    if (VisFont_cl* pFont = FindFont(szNameOrFile))
        return pFont;
    if (szNameOrFile && VStringUtil::EndsWithNoCase(szNameOrFile, ".fnt"))
        return VGUIManager::GlobalManager().LoadFont(szNameOrFile);
    return nullptr;
}
