// The shared GUI resources a resource file (MenuSystem.xml) gives: fonts by name, the cursor,
// and control looks by name that layouts refer to. Names are matched ignoring case.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VTextureObject.h"
#include "engine/gui/VControlLook.h"
#include "engine/gui/VisFont_cl.h"

#include <string>
#include <vector>

class TiXmlElement;

class VGUIResources
{
public:
    // Reads the file's fonts, cursor and looks into the set; false (with one warning naming
    // the file) when the file is missing or malformed, and then the set is left as it was.
    bool Load(const char* szFile);
    void Clear();

    // Null for an unknown name.
    VisFont_cl* FindFont(const char* szName) const;
    const VControlLook* FindLook(const char* szName) const;
    VTextureObject* GetCursor() const { return m_spCursor.GetPtr(); }
    float GetCursorSizeX() const { return m_fCursorX; }
    float GetCursorSizeY() const { return m_fCursorY; }

    // A font by resource name, or by ".fnt" file when the text names one; null otherwise.
    VisFont_cl* ResolveFont(const char* szNameOrFile) const;
    // The <state> children of an element into the look, after the named look (attribute
    // "look") when the element has one. False with the fault said when one does not read.
    bool ReadLook(const TiXmlElement& element, VControlLook& look, std::string& fault) const;

private:
    bool ReadFile(const TiXmlElement& root, std::string& fault);
    bool ReadFont(const TiXmlElement& element, std::string& fault);
    bool ReadCursor(const TiXmlElement& element, std::string& fault);
    bool ReadNamedLook(const TiXmlElement& element, std::string& fault);
    bool ReadState(const TiXmlElement& state, VControlLook& look, std::string& fault) const;

    struct NamedFont
    {
        std::string m_sName;
        VSmartPtr<VisFont_cl> m_spFont;
    };
    struct NamedLook
    {
        std::string m_sName;
        VControlLook m_look;
    };

    std::vector<NamedFont> m_fonts;
    std::vector<NamedLook> m_looks;
    VSmartPtr<VTextureObject> m_spCursor;
    float m_fCursorX = 32.0f;
    float m_fCursorY = 32.0f;
};
