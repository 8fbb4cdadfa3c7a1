// Editor variable tables: a class lists its editor-visible members once, in its .cpp, and scene
// files, entity property strings and the editor bridge set them by name from text. In the class:
// V_DECLARE_VARTABLE (leaves the access at public); in the .cpp, after V_IMPLEMENT_TYPE:
//     V_BEGIN_VARTABLE(BusEntity)
//         V_VARIABLE(m_fTopSpeed, "80", "Top speed in km/h")
//         V_VARIABLE_NAMED("Livery", m_sLivery, "", "Paint scheme name")
//         V_VARIABLE_SETTER("Route", String, SetRouteText, "", "Route as 'line/variant'")
//         V_VARIABLE_ENUM(m_iDoorSide, "DOORS_RIGHT,DOORS_LEFT", "DOORS_RIGHT", "Side of the doors")
//         V_VARIABLE_BOOL32(m_bHasRamp, "FALSE", "A flag held as a 32-bit integer")
//     V_END_VARTABLE(BusEntity)
// A setter has the form bool SetRouteText(const char* text). Derived classes inherit the tables of
// their bases; a name found nearer the class wins. An enum member is a 32-bit integer (or enum)
// whose values are the positions of its names in the list.
#pragma once

#include "engine/base/VTypeVariableText.h"
#include "engine/base/VTypedObject.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// Hangs a class's table on its type record for as long as the code that holds it is loaded.
class VTypeVariableRegistration
{
public:
    VTypeVariableRegistration(VType* pType, const VTypeVariableTable* (*pfnGetVariables)()) : m_pType(pType)
    {
        m_pType->m_pfnGetVariables = pfnGetVariables;
    }
    ~VTypeVariableRegistration() { m_pType->m_pfnGetVariables = nullptr; }
    VTypeVariableRegistration(const VTypeVariableRegistration&) = delete;
    VTypeVariableRegistration& operator=(const VTypeVariableRegistration&) = delete;

private:
    VType* m_pType;
};

namespace engine::detail {

template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*>
{
    using Class = C;
    using Type = T;
};

// The kind is taken from the member's C++ type, so a table entry cannot name the wrong one.
template <auto Member>
VTypeVariable MemberVariable(const char* szName, const char* szDefault, const char* szDescription)
{
    using Class = typename MemberOf<decltype(Member)>::Class;
    using Type = typename MemberOf<decltype(Member)>::Type;
    return {szName,
            VariableTypeOf(static_cast<const Type*>(nullptr)),
            szDefault,
            szDescription,
            [](VTypedObject* p, std::string_view text) {
                return VariableFromText(text, static_cast<Class*>(p)->*Member);
            },
            [](const VTypedObject* p) { return VariableToText(static_cast<const Class*>(p)->*Member); }};
}

// A string literal as a template argument, so each enum entry's functions know its names.
template <size_t N> struct EnumNameList
{
    constexpr EnumNameList(const char (&text)[N]) { std::copy_n(text, N, m_text); }
    char m_text[N];
};

template <auto Member, EnumNameList Names>
VTypeVariable EnumVariable(const char* szName, const char* szDefault, const char* szDescription)
{
    using Class = typename MemberOf<decltype(Member)>::Class;
    using Type = typename MemberOf<decltype(Member)>::Type;
    static_assert(sizeof(Type) == 4 && (std::is_integral_v<Type> || std::is_enum_v<Type>),
                  "an enum variable is held as a 32-bit integer");
    return {szName,
            VVariableType::Enum,
            szDefault,
            szDescription,
            [](VTypedObject* p, std::string_view text) {
                int value = 0;
                if (!EnumFromText(text, Names.m_text, value))
                    return false;
                static_cast<Class*>(p)->*Member = static_cast<Type>(value);
                return true;
            },
            [](const VTypedObject* p) {
                return EnumToText(static_cast<int>(static_cast<const Class*>(p)->*Member), Names.m_text);
            },
            Names.m_text};
}

// A flag kept as a 32-bit integer (0 or 1), read and shown as a bool.
template <auto Member>
VTypeVariable Bool32Variable(const char* szName, const char* szDefault, const char* szDescription)
{
    using Class = typename MemberOf<decltype(Member)>::Class;
    using Type = typename MemberOf<decltype(Member)>::Type;
    static_assert(sizeof(Type) == 4 && std::is_integral_v<Type>, "a 32-bit flag is held as a 32-bit integer");
    return {szName,
            VVariableType::Bool,
            szDefault,
            szDescription,
            [](VTypedObject* p, std::string_view text) {
                bool value = false;
                if (!VariableFromText(text, value))
                    return false;
                static_cast<Class*>(p)->*Member = value ? 1 : 0;
                return true;
            },
            [](const VTypedObject* p) { return VariableToText(static_cast<const Class*>(p)->*Member != 0); }};
}

template <auto Setter>
VTypeVariable SetterVariable(const char* szName, VVariableType eType, const char* szDefault,
                             const char* szDescription)
{
    using Class = typename MemberOf<decltype(Setter)>::Class;
    return {szName,
            eType,
            szDefault,
            szDescription,
            [](VTypedObject* p, std::string_view text) {
                return (static_cast<Class*>(p)->*Setter)(std::string(text).c_str());
            },
            nullptr};
}

} // namespace engine::detail

#define V_DECLARE_VARTABLE                                                                                   \
public:                                                                                                      \
    static const VTypeVariableTable* GetVariableTable();

#define V_BEGIN_VARTABLE(ClassName)                                                                          \
    const VTypeVariableTable* ClassName::GetVariableTable()                                                  \
    {                                                                                                        \
        using ThisClass = ClassName;                                                                         \
        static const VTypeVariable s_entries[] = {

#define V_VARIABLE(Member, Default, Description)                                                             \
    engine::detail::MemberVariable<&ThisClass::Member>(#Member, Default, Description),

#define V_VARIABLE_NAMED(Name, Member, Default, Description)                                                 \
    engine::detail::MemberVariable<&ThisClass::Member>(Name, Default, Description),

#define V_VARIABLE_ENUM(Member, Names, Default, Description)                                                 \
    engine::detail::EnumVariable<&ThisClass::Member, Names>(#Member, Default, Description),

#define V_VARIABLE_BOOL32(Member, Default, Description)                                                      \
    engine::detail::Bool32Variable<&ThisClass::Member>(#Member, Default, Description),

#define V_VARIABLE_SETTER(Name, Kind, Setter, Default, Description)                                          \
    engine::detail::SetterVariable<&ThisClass::Setter>(Name, VVariableType::Kind, Default, Description),

#define V_END_VARTABLE(ClassName)                                                                            \
    }                                                                                                        \
    ;                                                                                                        \
    static const VTypeVariableTable s_table = {s_entries, int(sizeof(s_entries) / sizeof(s_entries[0]))};    \
    return &s_table;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    VTypeVariableRegistration V_TYPE_CONCAT(g_variableRegistration,                                          \
                                            __COUNTER__)(&ClassName::s_Type, &ClassName::GetVariableTable);  \
    }
