/*
 * Turns a component pointer into its owner's id and its index in the owner's component list, and
 * back. The index is a place and not an identity, so the owner must hold its components in the
 * same order when the reference is resolved.
 */
#include "engine/core/VisComponentReferenceResolver.h"

#include "engine/core/IVObjectComponent.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"

bool VisComponentReferenceResolver::GetReference(const VTypedObject* pObject, uint64_t& iOwnerID,
                                                 int32_t& iIndex) const
{
    if (!pObject || !pObject->IsOfType(&IVObjectComponent::s_Type))
        return false;
    const auto* pComponent = static_cast<const IVObjectComponent*>(pObject);
    const VisTypedEngineObject_cl* pOwner = pComponent->GetOwner();
    if (!pOwner || !pOwner->IsOfType(&VisBaseEntity_cl::s_Type))
        return false;
    for (int i = 0; i < pOwner->GetComponentCount(); ++i) {
        if (pOwner->GetComponent(i) == pComponent) {
            iOwnerID = static_cast<const VisBaseEntity_cl*>(pOwner)->GetUniqueID();
            iIndex = i;
            return true;
        }
    }
    return false;
}

VTypedObject* VisComponentReferenceResolver::ResolveReference(uint64_t iOwnerID, int32_t iIndex) const
{
    // An id of 0, an unknown one or that of an entity being removed finds no owner and resolves to
    // null.
    const VisBaseEntity_cl* pOwner = VisEntityManager::Instance().FindEntityByUniqueID(iOwnerID);
    return pOwner ? pOwner->GetComponent(iIndex) : nullptr;
}
