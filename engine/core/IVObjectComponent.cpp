/*
 * Keeps a component's owner and id. The owner is stored as a plain pointer that takes no
 * reference, and Serialize exchanges the id but not the owner.
 */
#include "engine/core/IVObjectComponent.h"

#include "engine/base/VArchive.h"

V_IMPLEMENT_ABSTRACT_TYPE(IVObjectComponent, VisTypedEngineObject_cl)

IVObjectComponent::IVObjectComponent(const char* szComponentID)
    : m_sComponentID(szComponentID ? szComponentID : "")
{
}

IVObjectComponent::~IVObjectComponent() = default;

void IVObjectComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    m_pOwner = pOwner;
}

bool IVObjectComponent::CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const
{
    if (pObject)
        return true;
    sError = "no object";
    return false;
}

void IVObjectComponent::Serialize(VArchive& ar)
{
    // The base goes first, because reading must follow the order of writing.
    VisTypedEngineObject_cl::Serialize(ar);
    ar.Exchange(m_sComponentID);
}
