/*
 * Lets a post-processor attach to a renderer node alone: the type test refuses null and other
 * objects, and the reason is left in sError.
 */
#include "engine/effects/VPostProcessingBaseComponent.h"

#include "engine/effects/VDeferredRenderer.h"

V_IMPLEMENT_ABSTRACT_TYPE(VPostProcessingBaseComponent, IVObjectComponent)

bool VPostProcessingBaseComponent::CanAttachToObject(VisTypedEngineObject_cl* pObject,
                                                     std::string& sError) const
{
    if (pObject && pObject->IsOfType(&VDeferredRenderer::s_Type))
        return true;
    sError = "post-processors belong on a renderer node";
    return false;
}
