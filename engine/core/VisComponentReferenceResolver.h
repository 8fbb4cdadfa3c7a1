// Names a component in an archive by its owner entity's unique id and its place on the owner,
// so an entity record can point at components (its own trigger components, another entity's).
// The entity manager installs it into VArchive.
#pragma once

#include "engine/base/VArchive.h"
#include "engine/base/VTypedObject.h"

class VisComponentReferenceResolver : public IVArchiveObjectResolver
{
public:
    bool GetReference(const VTypedObject* pObject, uint64_t& iOwnerID, int32_t& iIndex) const override;
    VTypedObject* ResolveReference(uint64_t iOwnerID, int32_t iIndex) const override;
};

// The component a reference names when it is of type T; else null.
template <class T> T* ReadComponentReference(VArchive& ar)
{
    VTypedObject* pObject = ar.ReadObjectReference();
    return pObject && pObject->IsOfType(&T::s_Type) ? static_cast<T*>(pObject) : nullptr;
}
