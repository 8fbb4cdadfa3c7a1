// How shape factories list the properties they take: a table of names (ignoring case), each with
// the function that applies the value, or none for a property taken and ignored; SetFromValue
// makes that function from an engine setter, reading the value as the setter's argument kind.
// Keyword values ("Spotlight", "Bounce") are tables of names and numbers too.
#pragma once

#include "engine/base/VStringUtil.h"
#include "engine/core/VisTypedEngineObject_cl.h"
#include "game/core/prefab/ShapeProperties.h"

#include <span>
#include <string>
#include <type_traits>

class TiXmlElement;

// The entry whose m_szName equals the text ignoring case; null for none or for null text.
template <class Entry> const Entry* FindNamedEntry(std::span<const Entry> table, const char* szText)
{
    if (!szText)
        return nullptr;
    for (const Entry& entry : table)
        if (VStringUtil::EqualsNoCase(entry.m_szName, szText))
            return &entry;
    return nullptr;
}

struct ShapePropertyHandler
{
    const char* m_szName;
    void (*m_pfnApply)(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty); // null: ignored
};

// True when the table has the name; its function (if any) then applied the property.
bool ApplyShapeProperty(std::span<const ShapePropertyHandler> table, VisTypedEngineObject_cl* pObject,
                        const char* szName, TiXmlElement* pProperty);

struct ShapeKeyword
{
    const char* m_szName;
    int m_iValue;
};

// The value of the keyword equal to the text ignoring case; iDefault for none or null text.
int LookupShapeKeyword(std::span<const ShapeKeyword> table, const char* szText, int iDefault);

// The object as an engine class, or null when it is not of that class.
template <class C> C* ShapeObjectAs(VTypedObject* pObject)
{
    return pObject && pObject->IsOfType(&C::s_Type) ? static_cast<C*>(pObject) : nullptr;
}

namespace shape_detail {

template <class M> struct SetterOf;
template <class C, class A> struct SetterOf<void (C::*)(A)>
{
    using Class = C;
    using Argument = A;
};

// What a setter's argument is read into, and how it is handed over.
template <class A> struct ValueFor
{
    using Type = std::remove_cvref_t<A>;
    static const Type& Pass(const Type& value) { return value; }
};
template <> struct ValueFor<const char*>
{
    using Type = std::string;
    static const char* Pass(const std::string& value) { return value.c_str(); }
};
template <> struct ValueFor<const float*>
{
    using Type = ShapeVector;
    static const float* Pass(const ShapeVector& value) { return value.v; }
};

} // namespace shape_detail

// Calls the setter with the property's value; a value that does not read leaves the object as it is.
template <auto pfnSetter> void SetFromValue(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    using Setter = shape_detail::SetterOf<decltype(pfnSetter)>;
    using Value = shape_detail::ValueFor<typename Setter::Argument>;
    auto* pTyped = ShapeObjectAs<typename Setter::Class>(pObject);
    typename Value::Type value{};
    if (pTyped && ReadPropertyValue(pProperty, value))
        (pTyped->*pfnSetter)(Value::Pass(value));
}
