#include "game/population/TrafficController.h"

#include "engine/base/VTypeManager.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"

V_IMPLEMENT_TYPE(TrafficController, VisBaseEntity_cl)

int TrafficController::CountControlledNodes() const
{
    if (!m_pControlPathSource)
        return 0;
    const VType* pNodeType = VTypeManager::Instance().FindType("PathNode");
    int iCount = 0;
    for (int i = 0; i < m_pControlPathSource->GetLinkCount(); ++i) {
        VisTypedEngineObject_cl* pOwner = m_pControlPathSource->GetLink(i)->GetOwner();
        if (pNodeType && pOwner && pOwner->IsOfType(pNodeType))
            ++iCount;
    }
    return iCount;
}
