// Reads the optional attributes of a GUI file's element: a missing one leaves the value as it
// was; one that is there but does not read (docs/formats.md, "XML values") is a fault, said
// in GetFault, and every later read is skipped.
#pragma once

#include "engine/core/VColorRef.h"

#include <string>

class TiXmlElement;

class VGUIAttributeReader
{
public:
    explicit VGUIAttributeReader(const TiXmlElement& element) : m_element(element) {}

    VGUIAttributeReader& Int(const char* szName, int& value);
    VGUIAttributeReader& Float(const char* szName, float& value);
    VGUIAttributeReader& Bool(const char* szName, bool& value);
    VGUIAttributeReader& Text(const char* szName, std::string& value);
    // "x,y": two floats.
    VGUIAttributeReader& Pair(const char* szName, float& x, float& y);
    // "r,g,b,a", each 0 to 255.
    VGUIAttributeReader& Color(const char* szName, VColorRef& value);
    bool Has(const char* szName) const;

    bool IsGood() const { return m_sFault.empty(); }
    const std::string& GetFault() const { return m_sFault; }

private:
    bool Skip(const char* szName) const { return !IsGood() || !Has(szName); }
    void Fault(const char* szName);

    const TiXmlElement& m_element;
    std::string m_sFault;
};
