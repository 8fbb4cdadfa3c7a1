// The type registry: every class declared with V_DECLARE_TYPE has a VType record here, so that
// scene files, prefabs, dialog layouts and console actions create objects by class name and
// game code asks "is this a vehicle?" with two integer compares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class VTypedObject;

// The value kinds an editor-visible variable can hold; each has one text form (docs/formats.md).
enum class VVariableType
{
    Int,
    Float,
    Bool,
    String,
    FloatVector3,
    Colour,
    Enum // a 32-bit integer whose values have names
};

// One editor-visible member: scene files and property strings set it by name from text.
struct VTypeVariable
{
    const char* m_szName;
    VVariableType m_eType;
    const char* m_szDefault; // the editor's default text
    const char* m_szDescription;
    bool (*m_pfnSet)(VTypedObject* pObject, std::string_view text); // false: the text did not read
    std::string (*m_pfnGet)(const VTypedObject* pObject);           // null for setter-only variables
    const char* m_szEnumValues = nullptr; // enums: the value names as a comma list, 0 first
};

struct VTypeVariableTable
{
    const VTypeVariable* m_pEntries = nullptr;
    int m_iCount = 0;
};

struct VType
{
    const char* m_szName;
    const VType* m_pBase;           // null only for the root
    VTypedObject* (*m_pfnCreate)(); // null for abstract types
    int m_iPreorder = -1;           // filled by the registry
    int m_iLastDescendant = -1;     // highest pre-order number in this type's subtree
    // The type's own variables (not its bases'); set by V_END_VARTABLE, null when it has none.
    const VTypeVariableTable* (*m_pfnGetVariables)() = nullptr;
};

class VTypeManager
{
public:
    static VTypeManager& Instance();

    // A record registered twice stays once; a second record with a taken name is kept but
    // FindType keeps answering with the first.
    void RegisterType(VType* pType);
    void UnregisterType(VType* pType);
    bool IsRegistered(const VType* pType) const;

    // Case-insensitive; null when no type has that name.
    const VType* FindType(const char* szName) const;
    // Null for an unknown name or an abstract type. The caller owns the object.
    VTypedObject* CreateObject(const char* szName) const;

    // True when pType is pBase or derives from it.
    bool IsDerivedFrom(const VType* pType, const VType* pBase) const;

    // The variable of that name (ignoring case) on the type or its nearest base that has one.
    static const VTypeVariable* FindVariable(const VType* pType, const char* szName);

private:
    void EnsureNumbered() const;
    void Renumber() const;

    std::vector<VType*> m_types;
    mutable bool m_bNumbered = true;
};

// Registers a type for as long as it lives; V_IMPLEMENT_TYPE puts one at namespace scope, so a
// shared library that unloads takes its types with it.
class VTypeRegistration
{
public:
    explicit VTypeRegistration(VType* pType) : m_pType(pType)
    {
        VTypeManager::Instance().RegisterType(pType);
    }
    ~VTypeRegistration() { VTypeManager::Instance().UnregisterType(m_pType); }
    VTypeRegistration(const VTypeRegistration&) = delete;
    VTypeRegistration& operator=(const VTypeRegistration&) = delete;

private:
    VType* m_pType;
};
