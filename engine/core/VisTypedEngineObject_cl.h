// The base of every engine object the game sees by type: it holds the object's components and
// sets the editor-visible variables of its class (engine/base/VTypeVariables.h) from text.
// Scene objects, entities, components and renderer nodes derive from it.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/base/VTypeVariables.h"
#include "engine/base/VTypedObject.h"
#include "engine/core/VColorRef.h"

#include <string>
#include <string_view>
#include <vector>

class IVObjectComponent;
class VArchive;

class VisTypedEngineObject_cl : public VTypedObject
{
    V_DECLARE_TYPE(VisTypedEngineObject_cl)

public:
    VisTypedEngineObject_cl();
    // Removes the components that are left, each hearing SetOwner(null).
    ~VisTypedEngineObject_cl() override;
    VisTypedEngineObject_cl(const VisTypedEngineObject_cl&) = delete;
    VisTypedEngineObject_cl& operator=(const VisTypedEngineObject_cl&) = delete;

    // Takes a reference and calls the component's SetOwner(this). A component owned elsewhere
    // moves here; false (with a warning) when the component refuses this owner.
    bool AddComponent(IVObjectComponent* pComponent);
    // Calls SetOwner(null), then drops the reference; false when it is not this object's.
    bool RemoveComponent(IVObjectComponent* pComponent);
    void RemoveAllComponents();
    int GetComponentCount() const { return static_cast<int>(m_components.size()); }
    IVObjectComponent* GetComponent(int iIndex) const;
    // The first component, in the order added, of the type or a type derived from it.
    IVObjectComponent* FindComponent(const VType* pType) const;
    IVObjectComponent* FindComponent(const char* szTypeName) const;
    template <class T> T* FindComponent() const { return static_cast<T*>(FindComponent(&T::s_Type)); }
    // The first component whose id equals szID, ignoring case.
    IVObjectComponent* FindComponentByID(const char* szID) const;

    // False for an unknown name or a value that does not read (the latter with a warning).
    bool SetVariable(const char* szName, const char* szValue);
    // False for an unknown name or a variable that is only set through a setter.
    bool GetVariable(const char* szName, std::string& value) const;
    // "a=1;b=TRUE" or a="1",b="2": pairs separated by ';' or ','; a value that holds either
    // separator is quoted ("x;y") and can hold no double quote. A malformed pair is skipped with
    // a warning; an unclosed quote ends the text there. True when every pair was set.
    bool SetVariablesByString(const char* szText, bool bWarnUnknown = true);

    // Writes the object's record when the archive is saving, reads it back otherwise. Overrides
    // call their base first, then exchange their own fields.
    virtual void Serialize(VArchive& ar) { (void)ar; }

private:
    bool SetParsedVariable(std::string_view name, std::string_view value, bool bWarnUnknown);

    std::vector<VSmartPtr<IVObjectComponent>> m_components;
};

// The colour kind of editor variables: "r,g,b,a" (or "r,g,b" with full alpha), each 0 to 255.
bool VariableFromText(std::string_view text, VColorRef& value);
std::string VariableToText(const VColorRef& value);
constexpr VVariableType VariableTypeOf(const VColorRef*)
{
    return VVariableType::Colour;
}
