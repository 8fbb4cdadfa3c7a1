// The type registry: every class declared with V_DECLARE_TYPE has a VType record here, so that
// scene files, prefabs, dialog layouts and console actions create objects by class name and
// game code asks "is this a vehicle?" with two integer compares.
#pragma once

#include <vector>

class VTypedObject;

struct VType
{
    const char* m_szName;
    const VType* m_pBase;           // null only for the root
    VTypedObject* (*m_pfnCreate)(); // null for abstract types
    int m_iPreorder = -1;           // filled by the registry
    int m_iLastDescendant = -1;     // highest pre-order number in this type's subtree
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
