// The base of every object the engine creates by class name: entities, object components,
// dialogs, console actions. A class declares its type with V_DECLARE_TYPE in the class and
// V_IMPLEMENT_TYPE (or V_IMPLEMENT_ABSTRACT_TYPE) in its .cpp.
#pragma once

#include "engine/base/VTypeManager.h"

class VTypedObject
{
public:
    static VType s_Type; // the root of the type tree

    virtual ~VTypedObject();
    virtual const VType* GetTypeId() const = 0;

    // True when this object's class is pType or derives from it; false for null.
    bool IsOfType(const VType* pType) const;
    // By registered name, ignoring case; false for an unknown name.
    bool IsOfType(const char* szTypeName) const;
};

#define V_TYPE_CONCAT_INNER(a, b) a##b
#define V_TYPE_CONCAT(a, b) V_TYPE_CONCAT_INNER(a, b)

// Inside the class; leaves the access at public.
#define V_DECLARE_TYPE(ClassName)                                                                            \
public:                                                                                                      \
    static VType s_Type;                                                                                     \
    const VType* GetTypeId() const override;                                                                 \
    static VTypedObject* CreateInstance();

#define V_IMPLEMENT_TYPE_RECORD(ClassName, BaseClassName, pfnCreate)                                         \
    VType ClassName::s_Type = {#ClassName, &BaseClassName::s_Type, pfnCreate};                               \
    const VType* ClassName::GetTypeId() const                                                                \
    {                                                                                                        \
        return &ClassName::s_Type;                                                                           \
    }                                                                                                        \
    namespace {                                                                                              \
    VTypeRegistration V_TYPE_CONCAT(g_typeRegistration, __COUNTER__)(&ClassName::s_Type);                    \
    }

// In the class's .cpp. A root class passes VTypedObject as its base.
#define V_IMPLEMENT_TYPE(ClassName, BaseClassName)                                                           \
    VTypedObject* ClassName::CreateInstance()                                                                \
    {                                                                                                        \
        return new ClassName;                                                                                \
    }                                                                                                        \
    V_IMPLEMENT_TYPE_RECORD(ClassName, BaseClassName, &ClassName::CreateInstance)

// For a class that is never created by name; CreateObject answers null for it.
#define V_IMPLEMENT_ABSTRACT_TYPE(ClassName, BaseClassName)                                                  \
    [[maybe_unused]] VTypedObject* ClassName::CreateInstance()                                               \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    V_IMPLEMENT_TYPE_RECORD(ClassName, BaseClassName, nullptr)
