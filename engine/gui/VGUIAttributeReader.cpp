/*
 * Reads typed attributes of one TinyXML element into the caller's variables. Each reader asks Skip
 * first, then converts the text and reports a failure through Fault. The stored fault text doubles
 * as the stop flag, so a caller can chain all its reads and test IsGood once at the end.
 */
#include "engine/gui/VGUIAttributeReader.h"

#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

namespace {

// The exchange functions take the element for writing too; reading leaves it unchanged.
TiXmlElement* ForReading(const TiXmlElement& element)
{
    return const_cast<TiXmlElement*>(&element);
}

} // namespace

bool VGUIAttributeReader::Has(const char* szName) const
{
    return m_element.Attribute(szName) != nullptr;
}

void VGUIAttributeReader::Fault(const char* szName)
{
    // The attribute must be present, since a null pointer cannot be appended to a string; the
    // readers get here only after Skip returned false.
    m_sFault = std::string("<") + m_element.Value() + "> attribute '" + szName + "' does not read: '" +
               m_element.Attribute(szName) + "'";
}

VGUIAttributeReader& VGUIAttributeReader::Int(const char* szName, int& value)
{
    if (!Skip(szName) && !XMLHelper::Exchange_Int(ForReading(m_element), szName, value, false))
        Fault(szName);
    return *this;
}

VGUIAttributeReader& VGUIAttributeReader::Float(const char* szName, float& value)
{
    if (!Skip(szName) && !XMLHelper::Exchange_Float(ForReading(m_element), szName, value, false))
        Fault(szName);
    return *this;
}

VGUIAttributeReader& VGUIAttributeReader::Bool(const char* szName, bool& value)
{
    if (!Skip(szName) && !XMLHelper::Exchange_Bool(ForReading(m_element), szName, value, false))
        Fault(szName);
    return *this;
}

VGUIAttributeReader& VGUIAttributeReader::Text(const char* szName, std::string& value)
{
    // Any text reads, so there is no fault here; an attribute that is present but empty sets an
    // empty string.
    if (!Skip(szName))
        value = m_element.Attribute(szName);
    return *this;
}

VGUIAttributeReader& VGUIAttributeReader::Pair(const char* szName, float& x, float& y)
{
    // Read into a local pair, so a fault leaves both x and y untouched.
    float values[2] = {x, y};
    if (Skip(szName))
        return *this;
    if (!XMLHelper::Exchange_Floats(ForReading(m_element), szName, values, 2, false)) {
        Fault(szName);
        return *this;
    }
    x = values[0];
    y = values[1];
    return *this;
}

VGUIAttributeReader& VGUIAttributeReader::Color(const char* szName, VColorRef& value)
{
    int rgba[4] = {};
    if (Skip(szName))
        return *this;
    if (!XMLHelper::Exchange_Ints(ForReading(m_element), szName, rgba, 4, false)) {
        Fault(szName);
        return *this;
    }
    // Checked before the narrowing to uint8_t, where 256 would wrap to 0.
    for (int c : rgba)
        if (c < 0 || c > 255) {
            Fault(szName);
            return *this;
        }
    value = VColorRef(uint8_t(rgba[0]), uint8_t(rgba[1]), uint8_t(rgba[2]), uint8_t(rgba[3]));
    return *this;
}
