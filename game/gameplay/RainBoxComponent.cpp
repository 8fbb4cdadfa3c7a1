#include "game/gameplay/RainBoxComponent.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisModel_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/environment/WeatherManager.h"

namespace {

// A trigger box is its own volume; a roof or shelter of any other entity keeps the rain off as
// far as its scaled model reaches.
VisBoundingBox CoveredBox(const VisBaseEntity_cl* pEntity)
{
    if (!pEntity || dynamic_cast<const TriggerBoxEntity_cl*>(pEntity) || !pEntity->HasModel())
        return {};
    const VisModel_cl* pModel = pEntity->GetMesh();
    if (!pModel || !pModel->GetBoundingBox().IsValid())
        return {};
    VisBoundingBox box = pModel->GetBoundingBox();
    for (int i = 0; i < 3; ++i) {
        box.min[i] *= pEntity->GetScaling()[i];
        box.max[i] *= pEntity->GetScaling()[i];
    }
    return box;
}

} // namespace

V_IMPLEMENT_TYPE(RainBoxComponent, IVObjectComponent)

RainBoxComponent::RainBoxComponent() = default;
RainBoxComponent::~RainBoxComponent() = default;

void RainBoxComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    GameplayComponent::SetOwner(pOwner);
    if (VisEditor::IsActive())
        return;
    // The weather's list frees the record; a world unload may have done so already, and then the
    // record we were given is gone and another may stand at its address.
    WeatherManager& weather = WeatherManager::Instance();
    if (m_pExclusion)
        weather.RemoveRainExclusion(m_pExclusion, m_pExclusionOwner);
    m_pExclusionOwner = dynamic_cast<VisBaseEntity_cl*>(pOwner);
    m_pExclusion = weather.AddRainExclusion(m_pExclusionOwner, CoveredBox(m_pExclusionOwner));
}
